/*
 * Drives an Animator through a real Engine and checks which state it is in, how far that state has
 * played, which callbacks fire and how the body moves. AnimatorTest gives each test its own engine
 * and a cat object playing the sample controller; some tests parse a small JSON controller
 * instead, so that the lengths and fades are in plain sight. Time passes in whole frames through
 * run(), while update(0) applies a pending request without playing anything. RootMotionHookTest
 * adds a second body, updates that body's Animator directly and compares the labels its hooks log,
 * in order, with the expected list.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipOverrides.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"

using namespace wf;

namespace {

// One engine frame in seconds. Expected times below are counted in these steps, so tolerances near
// 0.02 allow for about one frame.
constexpr float kFrame = 1.0f / 60.0f;

// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. Bad JSON
// content is reported with the parser's message and the caller gets a null controller.
std::shared_ptr<AnimatorController> parse(const std::string& text) {
    std::string error;
    auto c = AnimatorController::fromJson(Json::parse(text), "Fixture", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Counts what the states it is attached to report.
struct Recorder : StateBehaviour {
    // Static because the test knows the behaviour only by its registered name and holds no
    // instance. It outlives a single test, so clear it before recording.
    static inline std::vector<std::string> log;
    void onStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override {
        log.push_back("enter " + name(s) + " " + std::to_string(layer));
    }
    void onStateExit(Animator& a, const AnimatorStateInfo& s, int layer) override {
        // Adding the controller's name shows that the Animator passed to the callback is a usable
        // one that still has its controller.
        log.push_back("exit " + name(s) + " " + std::to_string(layer) +
                      (a.controller() ? " by " + a.controller()->name : ""));
    }
    // Finds the name by trying the known ones with isName. A state missing from this list reads as
    // "?", so a test that compares the names of new states must add them here.
    static std::string name(const AnimatorStateInfo& s) {
        for (const char* n : {"Idle", "Walk", "Attack", "GetHit"})
            if (s.isName(n)) return n;
        return "?";
    }
};

// Moves the body by half of what the animation proposes, as a game's own hook might.
class HalfStep : public Component {
public:
    void onAnimatorMove() override {
        auto* a = getComponent<Animator>();
        // Read before the translate below: rootPosition() is expected to be where the full step
        // would take the body from its present place, not where the half step leaves it.
        Vec3 expectedRoot = transform().position() + a->deltaPosition();
        // Stays false after one disagreement, so a single check at the end covers all the calls.
        rootAgrees = rootAgrees && Vec3::distance(a->rootPosition(), expectedRoot) < 1e-5f;
        transform().translate(a->deltaPosition() * 0.5f);
        ++calls;
    }
    int calls = 0;
    bool rootAgrees = true;
};

// GoogleTest builds a new fixture for each test, so engine, parameters and playing state don't
// carry over from one test to the next.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAnimationTypes();
        installAnimation(engine);
        controller = engine.resources().load<AnimatorController>("Animators/Sample");
        // A fatal failure in SetUp makes GoogleTest skip the test body, which would otherwise use
        // a null controller.
        ASSERT_TRUE(controller);
        cat = &engine.scene().createObject("Cat");
        anim = cat->addComponent<Animator>();
        anim->setController(controller);
    }

    void run(float seconds) {
        // Rounds because the division may land just below a whole number: 0.45 s must give 27
        // frames, where truncation could give 26.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            engine.frame();
    }
    std::string current(int layer = 0) { return Recorder::name(anim->currentStateInfo(layer)); }

    Engine engine;
    std::shared_ptr<AnimatorController> controller;
    GameObject* cat = nullptr;
    Animator* anim = nullptr;
};

// Transitions without a fade must show after one frame. The faded one gets 0.3 s, or 18 frames,
// because the current state stays the old one until the fade is over.
TEST_F(AnimatorTest, TakesTransitionsWhoseConditionsHold) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        float seconds;
        const char* state;
    };
    const Case cases[] = {
        {"float above its threshold, after the fade",
         [](Animator& a) { a.setFloat("Speed", 0.5f); }, 0.3f, "Walk"},
        {"float at its threshold (greater is strict)",
         [](Animator& a) { a.setFloat("Speed", 0.1f); }, 0.3f, "Idle"},
        {"bool true, no fade", [](Animator& a) { a.setBool("Attack", true); }, kFrame, "Attack"},
        {"trigger, from any state", [](Animator& a) { a.setTrigger("GetHit"); }, kFrame, "GetHit"},
        {"nothing set", [](Animator&) {}, 1.0f, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Returns to Idle and clears the parameters, so the Speed or Attack set by one case can't
        // trigger a transition in the next.
        anim->rebind();
        c.set(*anim);
        run(c.seconds);
        EXPECT_EQ(current(), c.state);
    }
}

TEST_F(AnimatorTest, ExitTimeEndsAStateThatDoesNotLoop) {
    anim->setBool("Attack", true);
    engine.frame();
    // The exit doesn't depend on this flag, but left true it would send Idle straight back into
    // Attack.
    anim->setBool("Attack", false);
    ASSERT_EQ(current(), "Attack");

    run(0.45f);  // 0.45 s of a 0.5 s clip
    EXPECT_EQ(current(), "Attack");
    // 27 frames of 1/60 s are 0.45 s, and 0.45 / 0.5 = 0.9. The frame that entered Attack
    // therefore adds no playing time; counting it would give 0.933.
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.9f, 1e-3f);
    EXPECT_FALSE(anim->isInTransition(0));

    // Now 0.55 s in: the clip ended at 0.5 s, so the fade is about half done.
    run(0.1f);  // past the end: fading (0.1 s) into Idle
    EXPECT_TRUE(anim->isInTransition(0));
    EXPECT_TRUE(anim->nextStateInfo(0).isName("Base Layer.Idle"));

    // At 0.65 s the fade, due to end near 0.6 s, is over with a few frames to spare.
    run(0.1f);
    EXPECT_EQ(current(), "Idle");
    EXPECT_FALSE(anim->isInTransition(0));
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheTransitionThatTakesIt) {
    anim->setTrigger("GetHit");
    engine.frame();
    EXPECT_EQ(current(), "GetHit");
    // getBool on a trigger tells whether it is still waiting to be used.
    EXPECT_FALSE(anim->getBool("GetHit"));
    run(1.0f);
    EXPECT_EQ(current(), "Idle") << "a used trigger must not fire again";
}

TEST_F(AnimatorTest, TriggerWaitsUntilItsTransitionCanBeTaken) {
    anim->setTrigger("GetHit");
    engine.frame();
    // Set again while playing GetHit: any-state transitions do not restart their own state.
    anim->setTrigger("GetHit");
    // Long enough for a wrong restart to use up the trigger, yet short enough that GetHit is still
    // playing.
    run(0.2f);
    EXPECT_EQ(current(), "GetHit");
    EXPECT_TRUE(anim->getBool("GetHit"));
    run(0.25f);  // GetHit ends, Idle starts, the waiting trigger fires at once
    EXPECT_EQ(current(), "GetHit");
    // Tells the second GetHit from the first: after 0.45 s the first would be near or past its
    // end, while a small time means the state has just begun.
    EXPECT_LT(anim->currentStateInfo(0).normalizedTime, 0.2f);

    // Lets the second GetHit finish first, so the Idle seen at the end can only mean that the
    // reset trigger did not fire.
    run(0.5f);
    anim->setTrigger("GetHit");
    anim->resetTrigger("GetHit");
    run(0.1f);
    EXPECT_EQ(current(), "Idle");
}

TEST_F(AnimatorTest, StateBehavioursAreToldWhenTheirStateIsLeft) {
    // The JSON below refers to the behaviour by this name, so it is registered first.
    StateBehaviour::registerType<Recorder>("TestRecorder");
    auto c = parse(R"({
      "parameters": [{"name": "Attack", "type": "bool"}],
      "layers": [{"name": "Base Layer", "states": [
        {"name": "Idle", "transitions": [
          {"to": "Attack", "conditions": [{"parameter": "Attack", "mode": "true"}]}]},
        {"name": "Attack", "length": 0.5, "behaviours": ["TestRecorder"],
         "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.2}]}]}]})");
    anim->setController(c);
    std::vector<std::string> heard;
    // One listener gives the layer and state, the other the bare state name; both forms must
    // match.
    anim->addStateExitListener(
        "Base Layer.Attack", [&](Animator& a, const AnimatorStateInfo& s, int layer) {
            heard.push_back(std::string(&a == anim ? "this animator" : "another") + " left " +
                            Recorder::name(s) + " on " + std::to_string(layer));
        });
    anim->addStateExitListener(
        "Idle", [&](Animator&, const AnimatorStateInfo&, int) { heard.push_back("left Idle"); });
    // Drops whatever earlier use of the static log or setting the controller may have left, so the
    // counts below start from zero.
    Recorder::log.clear();

    anim->setBool("Attack", true);
    engine.frame();
    anim->setBool("Attack", false);
    EXPECT_EQ(Recorder::log, (std::vector<std::string>{"enter Attack 0"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"left Idle"}));

    // 0.5 s of clip plus 0.1 s of the 0.2 s fade.
    run(0.6f);  // the clip has ended and the 0.2 s fade to Idle has begun, not finished
    EXPECT_TRUE(anim->isInTransition(0));
    EXPECT_EQ(Recorder::log.size(), 1u) << "exit comes at the end of the fade, not its start";

    run(0.2f);
    EXPECT_EQ(Recorder::log,
              (std::vector<std::string>{"enter Attack 0", "exit Attack 0 by Fixture"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"left Idle", "this animator left Attack on 0"}));

    // Jumping away with play() leaves the state in that very update.
    anim->play("Attack");
    // Applies the first jump. Requests wait for an update, so without this one Attack would not be
    // entered before Idle is asked for.
    anim->update(0);
    anim->play("Idle");
    anim->update(0);
    EXPECT_EQ(Recorder::log.back(), "exit Attack 0 by Fixture");
    EXPECT_EQ(heard.back(), "this animator left Attack on 0");
}

TEST_F(AnimatorTest, NormalisedTimeFollowsLengthAndPlaybackSpeed) {
    struct Case {
        float speed;
        float seconds;
        float normalizedTime;
    };
    const Case cases[] = {{1, 0.5f, 0.5f}, {2, 0.5f, 1.0f}, {0, 0.5f, 0.0f}, {1, 2.25f, 2.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", " + std::to_string(c.seconds) + " s");
        anim->setFloat("Speed", 1);  // keeps Walk from fading back to Idle
        anim->play("Walk");          // 1 s, loops
        // Puts Walk back at 0 even if the last case left it playing. As no time passes, that
        // case's playback speed, still set here, has no effect.
        anim->update(0);
        anim->setSpeed(c.speed);
        run(c.seconds);
        EXPECT_EQ(current(), "Walk");
        EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, c.normalizedTime, 1e-3f);
        EXPECT_FLOAT_EQ(anim->currentStateInfo(0).length, 1.0f);
        EXPECT_TRUE(anim->currentStateInfo(0).loop);
    }
}

// Covers the ways to ask for a state: play() takes a normalised start time, crossFade() a fade
// length as a fraction of the destination's length, and crossFadeInFixedTime() a fade length in
// seconds. During a fade the state being left is still the current one and the destination is the
// next one.
TEST_F(AnimatorTest, CrossFadesAndJumpsTakeEffectAtTheNextUpdate) {
    anim->play("Attack", 0, 0.5f);
    EXPECT_EQ(current(), "Idle") << "a request waits for the update";
    anim->update(0);
    EXPECT_EQ(current(), "Attack");
    EXPECT_FLOAT_EQ(anim->currentStateInfo(0).normalizedTime, 0.5f);

    anim->play("Idle");
    anim->update(0);
    // Keeps Walk from fading back to Idle once the cross-fade has reached it.
    anim->setFloat("Speed", 1);
    anim->crossFade(Animator::stringToHash("Base Layer.Walk"), 0.5f);  // half of Walk's 1 s
    engine.frame();
    EXPECT_TRUE(anim->isInTransition(0));
    EXPECT_EQ(current(), "Idle");
    EXPECT_TRUE(anim->nextStateInfo(0).isName("Walk"));
    run(0.5f);
    EXPECT_FALSE(anim->isInTransition(0));
    EXPECT_EQ(current(), "Walk");
    // A destination's clock runs from the start of the fade, so after about 0.5 s the 1 s Walk
    // stands near 0.5 rather than 0.
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.5f, 0.02f)
        << "it played while fading in";

    anim->crossFade("Idle", 0.25f);  // a quarter of Idle's 2 s
    run(0.3f);
    EXPECT_TRUE(anim->nextStateInfo(0).isName("Idle")) << "the fade lasts 0.5 s";
    run(0.25f);
    EXPECT_EQ(current(), "Idle");
    // 0.3 s + 0.25 s = 0.55 s, and 0.55 / 2 = 0.275, again counted from the start of the fade.
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.28f, 0.02f);

    anim->crossFadeInFixedTime("Attack", 0.2f);
    run(0.1f);
    EXPECT_TRUE(anim->nextStateInfo(0).isName("Attack"));
    // 0.1 s has passed and 0.15 s follows, which completes a 0.2 s fade. Had this call started it
    // afresh, the fade would need 0.3 s in all and Attack would not yet be current.
    anim->crossFadeInFixedTime("Attack", 0.2f);  // same destination: the fade goes on
    run(0.15f);
    EXPECT_EQ(current(), "Attack");
}

// Each case plays for one second on a fresh body. Walk goes 1.5 along the body's own forward axis,
// so a yaw of 90 turns +z into +x. Half the playback speed gives 0.75, and so does HalfStep, which
// takes over the movement whether or not root motion is applied.
TEST_F(AnimatorTest, RootMotionMovesTheBodyUnlessAHookDoes) {
    auto c = parse(R"({"layers": [{"name": "Base Layer", "states": [
        {"name": "Idle"},
        {"name": "Walk", "loop": true, "rootMotion": {"forward": 1.5}},
        {"name": "Turn", "loop": true, "rootMotion": {"turn": 90}}]}]})");
    struct Case {
        const char* what;
        const char* state;
        bool applyRootMotion;
        bool hook;
        float playback;
        float yaw;
        Vec3 moved;
        float turned;
    };
    const Case cases[] = {
        {"walks forward", "Walk", true, false, 1, 0, {0, 0, 1.5f}, 0},
        {"forward is the body's own", "Walk", true, false, 1, 90, {1.5f, 0, 0}, 0},
        {"playback speed scales the motion", "Walk", true, false, 0.5f, 0, {0, 0, 0.75f}, 0},
        {"root motion off", "Walk", false, false, 1, 0, {}, 0},
        {"a hook moves the body instead", "Walk", true, true, 1, 0, {0, 0, 0.75f}, 0},
        {"a hook is called with root motion off", "Walk", false, true, 1, 0, {0, 0, 0.75f}, 0},
        {"turns", "Turn", true, false, 1, 0, {}, 90},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GameObject& body = engine.scene().createObject("Body");
        body.transform().setEulerAngles({0, k.yaw, 0});
        auto* a = body.addComponent<Animator>();
        HalfStep* hook = k.hook ? body.addComponent<HalfStep>() : nullptr;
        a->setController(c);
        a->setApplyRootMotion(k.applyRootMotion);
        a->setSpeed(k.playback);
        a->play(k.state);
        // Puts the requested state in force before the rotation is noted, so the run measures a
        // full second of it.
        a->update(0);
        // The turn is measured from here, which keeps a case's starting yaw out of the result.
        Quat before = body.transform().rotation();
        run(1.0f);
        EXPECT_LT(Vec3::distance(body.transform().position(), k.moved), 1e-3f);
        EXPECT_NEAR(Quat::angle(before, body.transform().rotation()), k.turned, 0.01f);
        if (hook) {
            // An update with no time in it still calls the hook, hence one call more than there
            // are frames.
            EXPECT_EQ(hook->calls, 61);  // update(0) and 60 frames
            EXPECT_TRUE(hook->rootAgrees);
        }
        engine.scene().destroy(body);
        engine.frame();
    }
}

TEST_F(AnimatorTest, OverrideControllerReplacesNamedClips) {
    auto o = std::make_shared<ClipOverrides>(controller);
    // The replacement is looked up by clip name, while the state keeps its own name: play("Walk")
    // below still finds it and plays Sneak.
    o->set("Walk", AnimationClip{"Sneak", 2.0f, true, {{0, 0, 0.5f}, 0}});
    anim->setController(o);
    anim->setApplyRootMotion(true);
    anim->setFloat("Speed", 1);
    // controller() gives the controller underneath, not the override wrapped round it.
    EXPECT_EQ(anim->controller(), controller);
    anim->play("Walk");
    anim->update(0);
    ASSERT_NE(anim->currentClip(0), nullptr);
    EXPECT_EQ(anim->currentClip(0)->name, "Sneak");
    EXPECT_FLOAT_EQ(anim->currentStateInfo(0).length, 2.0f);
    run(1.0f);
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
    // The clip's motion is per second: one second moves the body 0.5 although only half of the 2 s
    // clip has played.
    EXPECT_NEAR(cat->transform().position().z, 0.5f, 1e-3f);

    anim->play("Attack");
    anim->update(0);
    EXPECT_FLOAT_EQ(anim->currentStateInfo(0).length, 0.5f) << "other clips stay as they were";
}

// Resetting puts floats, bools and integers back to the controller's defaults, which for Ground is
// true, but leaves a waiting trigger alone. rebind() also returns to the start of Idle, with no
// trigger left waiting.
TEST_F(AnimatorTest, ResetParametersKeepsTriggersAndRebindStartsOver) {
    anim->setFloat("Speed", 3);
    anim->setBool("Ground", false);
    anim->setInteger("GetHitInt", 2);
    anim->setTrigger("GetHit");
    anim->resetParameters();
    EXPECT_FLOAT_EQ(anim->getFloat("Speed"), 0);
    EXPECT_TRUE(anim->getBool("Ground"));
    EXPECT_EQ(anim->getInteger("GetHitInt"), 0);
    EXPECT_TRUE(anim->getBool("GetHit"));

    anim->play("Walk", 0, 0.3f);
    anim->update(0);
    anim->rebind();
    EXPECT_EQ(current(), "Idle");
    EXPECT_FLOAT_EQ(anim->currentStateInfo(0).normalizedTime, 0);
    EXPECT_FALSE(anim->getBool("GetHit"));
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOnceAndChangeNothing) {
    LogCapture log;
    EXPECT_TRUE(anim->hasParameter("Speed"));
    EXPECT_FALSE(anim->hasParameter("Jump"));
    // Repeats the same mistake, as game code does frame after frame; it must be logged a single
    // time.
    for (int i = 0; i < 3; ++i) anim->setBool("Jump", true);
    EXPECT_FALSE(anim->getBool("Jump"));
    anim->setFloat("Attack", 1);  // Attack is a bool
    EXPECT_FALSE(anim->getBool("Attack"));
    anim->play("Fly");
    engine.frame();
    EXPECT_EQ(current(), "Idle");
    // Counts all warnings since the capture began, so the hasParameter and getBool queries above
    // may not add any of their own.
    EXPECT_EQ(log.countLevel(LogLevel::Warning), 3) << "Jump once, Attack once, Fly once";
    EXPECT_EQ(anim->getLayerIndex("Base Layer"), 0);
    EXPECT_EQ(anim->getLayerIndex("Top Layer"), -1);
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotPlay) {
    anim->setFloat("Speed", 1);
    anim->play("Walk");
    anim->update(0);
    anim->setEnabled(false);
    run(0.5f);
    EXPECT_FLOAT_EQ(anim->currentStateInfo(0).normalizedTime, 0);
    anim->setEnabled(true);
    run(0.5f);
    // 0.5 and not 1.0: the half second spent disabled is not caught up on.
    EXPECT_NEAR(anim->currentStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

// Takes the root motion and says so; `act` runs in the hook, where it may change the object.
class Mover : public Component {
public:
    void onAnimatorMove() override {
        // Logged before act runs, so a hook that disables or destroys itself still shows up in the
        // walk that called it.
        if (log) log->push_back(label);
        if (act) act(*this);
    }
    std::string label;
    std::vector<std::string>* log = nullptr;
    std::function<void(Mover&)> act;
};

// A component without the animator hook, used to show that adding one doesn't disturb which hooks
// are called.
class Bystander : public Component {};

class RootMotionHookTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        walk = parse(R"({"layers": [{"name": "Base Layer", "states": [
            {"name": "Walk", "loop": true, "rootMotion": {"forward": 1}}]}]})");
        body = &engine.scene().createObject("Body");
        mover = body->addComponent<Animator>();
        mover->setController(walk);
        mover->setApplyRootMotion(true);
    }
    Mover* addMover(std::string label) {
        auto* m = body->addComponent<Mover>();
        m->label = std::move(label);
        // The movers on the body share one list, so it records the order of the calls as well as
        // who was called.
        m->log = &calls;
        return m;
    }
    // One update of the body's Animator; what the hooks were called, and whether the animation
    // moved the body itself.
    std::vector<std::string> walkOnce(bool* movedByRootMotion = nullptr) {
        calls.clear();
        Vec3 before = body->transform().position();
        // Updates this Animator alone instead of running a frame, which leaves it to the test to
        // decide when requested destroys are carried out.
        mover->update(kFrame);
        // Mover never shifts the body, so a change of position comes from root motion: about 1/60
        // for a single update, far above the limit.
        if (movedByRootMotion)
            *movedByRootMotion = Vec3::distance(before, body->transform().position()) > 1e-6f;
        return calls;
    }

    std::shared_ptr<AnimatorController> walk;
    GameObject* body = nullptr;
    // The body's Animator, not a Mover; the inherited anim belongs to the cat.
    Animator* mover = nullptr;
    std::vector<std::string> calls;
};

// A hook's state counts at the moment its turn comes, not when the update starts: B is skipped if
// A has just disabled or destroyed it, and called if A has just enabled it, while a C added by A
// is still reached in the same update. Root motion moves the body only when no usable hook
// remains.
TEST_F(RootMotionHookTest, HooksChangedDuringTheWalkAreSeenAsTheWalkComesToThem) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        bool secondStartsEnabled;
        // What A's hook does to B (the hook after it) and to the object.
        std::function<void(Mover& a, Mover& b)> act;
        // The calls expected in the update where A acts, then in the one after it.
        Calls first, second;
        bool secondMovedByRootMotion;
    };
    const Case cases[] = {
        {"A disables B", true, [](Mover&, Mover& b) { b.setEnabled(false); }, {"A"}, {"A"}, false},
        {"A enables B",
         false,
         [](Mover&, Mover& b) { b.setEnabled(true); },
         {"A", "B"},
         {"A", "B"},
         false},
        {"A destroys B",
         true,
         [this](Mover& a, Mover& b) {
             a.act = nullptr;  // once: B is gone by the next walk
             engine.scene().destroy(b);
         },
         {"A"},
         {"A"},
         false},
        {"A adds C once",
         true,
         [this](Mover& a, Mover&) {
             a.act = nullptr;
             addMover("C");
         },
         {"A", "B", "C"},
         {"A", "B", "C"},
         false},
        {"A disables itself",
         true,
         [](Mover& a, Mover&) { a.setEnabled(false); },
         {"A", "B"},
         {"B"},
         false},
        {"A disables itself, B is off: the animation moves the body again",
         false,
         [](Mover& a, Mover&) { a.setEnabled(false); },
         {"A"},
         {},
         true},
        {"A destroys itself, B is off",
         false,
         [this](Mover& a, Mover&) { engine.scene().destroy(a); },
         {"A"},
         {},
         true},
        {"A adds a component without the hook",
         true,
         [this](Mover& a, Mover&) {
             a.act = nullptr;
             body->addComponent<Bystander>();
         },
         {"A", "B"},
         {"A", "B"},
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (auto* old : body->getComponents<Mover>()) engine.scene().destroy(*old);
        // Carries out the requested destroys now, so the last case's movers are gone before the
        // new A and B are added.
        engine.scene().processDestroys();
        Mover* a = addMover("A");
        Mover* b = addMover("B");
        b->setEnabled(k.secondStartsEnabled);
        a->act = [&k, b](Mover& self) { k.act(self, *b); };
        EXPECT_EQ(walkOnce(), k.first);
        // Takes destroyed hooks off the body, so the second walk also checks the calls once they
        // are really gone.
        engine.scene().processDestroys();
        bool moved = false;
        EXPECT_EQ(walkOnce(&moved), k.second);
        EXPECT_EQ(moved, k.secondMovedByRootMotion);
    }
}

// Compares the hooks called with a plain search over the components after each random change. It
// reaches mixtures the table above doesn't list, such as a hook waiting to be destroyed on an
// inactive body.
TEST_F(RootMotionHookTest, HookListAgreesWithAWalkOverEveryComponent) {
    // Random bodies changed between updates; the hooks called must be the ones a look at every
    // component finds.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Takes the generator's output modulo n because the results of the standard distributions
        // differ between libraries, while mt19937 yields the same numbers everywhere; a reported
        // seed can thus be replayed. n must not be 0.
        auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        // The last seed may have ended with the body inactive.
        body->setActive(true);
        for (auto& c : body->components())
            if (c.get() != mover) engine.scene().destroy(*c);
        engine.scene().processDestroys();
        int made = 0;
        for (int step = 0; step < 60; ++step) {
            const auto& comps = body->components();
            // Two of the seven outcomes add a mover and two switch a component on or off, so hooks
            // are plentiful and change often.
            switch (pick(7)) {
                case 0:
                case 1:
                    addMover("M" + std::to_string(made++));
                    break;
                case 2:
                    body->addComponent<Bystander>();
                    break;
                case 3:
                case 4:
                    if (comps.size() > 1) {
                        // Index 0 is the Animator, added first in SetUp, and must stay as it is;
                        // the pick starts at 1. The size check also keeps pick() from dividing by
                        // zero.
                        Component& c = *comps[1 + pick(comps.size() - 1)];
                        c.setEnabled(!c.enabled());
                    }
                    break;
                case 5:
                    if (comps.size() > 1)
                        engine.scene().destroy(*comps[1 + pick(comps.size() - 1)]);
                    // Half the time the destroy stays pending, so the next walk meets a component
                    // that is still in the list but must not be called.
                    if (pick(2)) engine.scene().processDestroys();
                    break;
                case 6:
                    body->setActive(!body->activeSelf());
                    break;
            }
            // Built in component order, the order the hooks must be called in. The cast to Mover
            // holds because no other component put on this body has the hook.
            std::vector<std::string> expected;
            for (auto& c : body->components())
                if (c.get() != mover && c->hasHook(Component::kHookAnimatorMove) &&
                    !c->destroyRequested() && c->isActiveAndEnabled())
                    expected.push_back(static_cast<Mover&>(*c).label);
            bool moved = false;
            // Fatal, since later steps build on the same body and would only repeat the first
            // mismatch.
            ASSERT_EQ(walkOnce(&moved), expected) << "step " << step;
            // An inactive body has no usable hook either. As update() is called directly, the
            // animation is then expected to move it.
            EXPECT_EQ(moved, expected.empty());
        }
    }
}

}  // namespace
