/*
 * Drives a real Engine with small components and checks which hooks run, in what order, and when
 * objects wake, sleep and disappear. Recorder adds its hooks to the global gTrace, so a test can
 * clear the trace, act, and compare all that followed; an extra hook fails as surely as a missing
 * one. The sizes of the engine's hook lists and hookMaskOf show which components are listed for a
 * hook at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

using namespace wf;

namespace {

// Kept outside the components because onDestroy entries are read after the recorder that wrote
// them is gone. SetUp empties it, so no test sees another's entries.
std::vector<std::string> gTrace;

// Writes every hook it gets into gTrace as "<object>.<hook>".
class Recorder : public Component {
public:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override {
        note("update");
        // The flag is cleared first, so this happens in one update only. Starting both from update
        // lets a test see at which point of a frame each of them comes up.
        if (startRoutineOnUpdate) {
            startRoutineOnUpdate = false;
            startRoutine(trace());
            invoke("Ping", 0.0f);
        }
    }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void Ping() { note("Ping"); }
    // Leaves one entry in the frame after it was started and a second at the end of that same
    // frame.
    Routine trace() {
        co_await nextFrame();
        note("routine");
        co_await endOfFrame();
        note("endOfFrame");
    }
    // Registers the name that the invoke call in update uses.
    static void describe(TypeBuilder<Recorder>& t) { t.op("Ping", &Recorder::Ping); }
    bool startRoutineOnUpdate = false;

private:
    void note(const char* hook) { gTrace.push_back(gameObject().name() + "." + hook); }
};

// Overrides nothing: must never be put in a per-frame list.
class Quiet : public Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTrace.clear();
        // The registry is global while each test has a new engine, so this adds the same type
        // again before every test.
        TypeRegistry::global().add<Recorder>("Recorder");
    }
    Engine engine;
};

TEST_F(LifecycleTest, OneFrameRunsTheHooksInOrder) {
    auto& o = engine.scene().createObject("A");
    auto* r = o.addComponent<Recorder>();
    // In a live scene awake and onEnable run at once; start waits for the frame.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"A.awake", "A.onEnable"}));
    gTrace.clear();
    r->startRoutineOnUpdate = true;
    // The expected traces hold one fixedUpdate for a frame of 0.02 s; another length may change
    // that number.
    engine.frame(0.02f);
    EXPECT_EQ(gTrace,
              (std::vector<std::string>{"A.start", "A.fixedUpdate", "A.update", "A.lateUpdate"}));
    gTrace.clear();
    engine.frame(0.02f);
    // What the first frame's update started comes up one frame later: the routine and then Ping,
    // both between update and lateUpdate. The routine's second wait ends after lateUpdate.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"A.fixedUpdate", "A.update", "A.routine", "A.Ping",
                                                "A.lateUpdate", "A.endOfFrame"}));
    gTrace.clear();
    engine.scene().destroy(o);
    EXPECT_TRUE(gTrace.empty()) << "destruction waits for the end of the frame";
    engine.frame(0.02f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"A.onDisable", "A.onDestroy"}))
        << "an object marked for destruction gets no more frame hooks";
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivated) {
    auto& o = engine.scene().createObject("Sleeper");
    o.setActive(false);
    o.addComponent<Recorder>();
    // Not even a whole frame wakes a component added to an inactive object; its awake waits for
    // the first activation.
    engine.frame();
    EXPECT_TRUE(gTrace.empty());
    o.setActive(true);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Sleeper.awake", "Sleeper.onEnable"}));
    gTrace.clear();
    o.setActive(false);
    o.setActive(true);
    // Neither trace has a start, because no frame has run since the object was activated.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Sleeper.onDisable", "Sleeper.onEnable"}))
        << "awake runs once";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooks) {
    auto& o = engine.scene().createObject("A");
    auto* r = o.addComponent<Recorder>();
    r->setEnabled(false);
    // Cleared after the disabling, so that its onDisable does not count against the frame below.
    gTrace.clear();
    engine.frame(0.02f);
    EXPECT_TRUE(gTrace.empty());
    r->setEnabled(true);
    engine.frame(0.02f);
    // The component was disabled before its first frame, so its start was still due and follows
    // the second onEnable.
    EXPECT_EQ(gTrace, (std::vector<std::string>{"A.onEnable", "A.start", "A.fixedUpdate",
                                                "A.update", "A.lateUpdate"}));
}

TEST_F(LifecycleTest, ChildDeactivatedWithItsParent) {
    auto& parent = engine.scene().createObject("P");
    auto& child = engine.scene().createObject("C", &parent.transform());
    child.addComponent<Recorder>();
    gTrace.clear();
    parent.setActive(false);
    // The parent's switch changes the child's state in the hierarchy and triggers its onDisable,
    // but leaves the child's own flag on.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(gTrace, (std::vector<std::string>{"C.onDisable"}));
    EXPECT_EQ(engine.scene().find("C"), nullptr) << "finding by name sees active objects only";
    // Unlike find, the lookup by path returns the child although it is inactive.
    EXPECT_EQ(engine.scene().findByPath("P/C"), &child);
}

// Leaving and rejoining the per-frame lists, a few at a time or most of them at once, keeps
// everyone else's place: updates come in the order the components (re)joined.
TEST_F(LifecycleTest, UpdatesKeepJoinOrderThroughLeavesAndReturns) {
    std::vector<Recorder*> r;
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        r.push_back(engine.scene().createObject(name).addComponent<Recorder>());
    // Runs one frame and returns the names of the updated objects in order. The dot and small u in
    // the suffix keep out lateUpdate and fixedUpdate, and names must have no dot, as they are cut
    // at the first one.
    auto updates = [&] {
        gTrace.clear();
        engine.frame();
        std::vector<std::string> out;
        for (const std::string& line : gTrace)
            if (line.ends_with(".update")) out.push_back(line.substr(0, line.find('.')));
        return out;
    };
    updates();
    // b and d leave and b returns at the end, which turns a b c d e f into a c e f b.
    r[1]->setEnabled(false);
    r[3]->setEnabled(false);
    r[1]->setEnabled(true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "c", "e", "f", "b"}));
    // Four of the five entries leave, so only b stays; d and e then join behind it.
    for (int i : {0, 2, 4, 5}) r[static_cast<size_t>(i)]->setEnabled(false);
    r[3]->setEnabled(true);
    r[4]->setEnabled(true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"b", "d", "e"}));
    // b is only marked here, yet it gets no update in the coming frame; a joins behind d and e.
    engine.scene().destroy(r[1]->gameObject());
    r[0]->setEnabled(true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"d", "e", "a"}));
}

TEST_F(LifecycleTest, ComponentsWithoutFrameHooksCostNothingPerFrame) {
    auto& o = engine.scene().createObject("A");
    o.addComponent<Quiet>();
    o.addComponent<Recorder>();
    // Read without running a frame: a component is listed as soon as it is added and enabled, and
    // Quiet is not listed.
    EXPECT_EQ(engine.hooks().size(HookLists::kUpdate), 1u);
    EXPECT_EQ(engine.hooks().size(HookLists::kFixedUpdate), 1u);
}

TEST_F(LifecycleTest, WeakReferencesReadMissingAfterDestroy) {
    auto& o = engine.scene().createObject("A");
    auto* r = o.addComponent<Recorder>();
    Ref<GameObject> ro(&o);
    Ref<Recorder> rc(r);
    engine.scene().destroy(o);
    EXPECT_TRUE(ro) << "still there until the end of the frame";
    engine.frame();
    // Both references turn false, the object's and its component's, though only the object was
    // destroyed by name.
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rc.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsTheObject) {
    auto& o = engine.scene().createObject("A");
    auto* r = o.addComponent<Recorder>();
    gTrace.clear();
    engine.scene().destroy(*r);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr)
        << "a component marked for destruction is not found";
    // A frame of 0 seconds is enough to carry out a pending destruction.
    engine.frame(0.0f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"A.onDisable", "A.onDestroy"}));
    EXPECT_TRUE(o.components().empty());
    EXPECT_EQ(engine.scene().find("A"), &o);
}

}  // namespace

namespace {

// A component with an `update` of its own signature beside the hook does not override the hook.
// The hiding is the point here, so the compiler's warning about it is silenced for this class.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
class Stepper : public Component {
public:
    // The parameter makes this a separate function that hides Component::update, so the engine's
    // call without arguments does not reach it.
    void update(float dt) { total += dt; }
    float total = 0;
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// An overload set of the hook name still works (and counts as overriding).
class Both : public Component {
public:
    void update() override { ++frames; }
    // With two overloads, &Both::update names no single function until a type is given, so the
    // mask has to be found in a way that copes with that.
    void update(int n) { frames += n; }
    int frames = 0;
};

TEST(HookMaskTest, OnlyTheHookItselfCounts) {
    EXPECT_EQ(hookMaskOf<Stepper>() & Component::kHookUpdate, 0u);
    EXPECT_NE(hookMaskOf<Both>() & Component::kHookUpdate, 0u);
    EXPECT_EQ(hookMaskOf<Both>() & Component::kHookFixedUpdate, 0u);
    Engine engine;
    auto& o = engine.scene().createObject("A");
    auto* both = o.addComponent<Both>();
    o.addComponent<Stepper>();
    engine.frame();
    EXPECT_EQ(both->frames, 1);
    // It would be 2 if Stepper's update(float) counted as the hook.
    EXPECT_EQ(engine.hooks().size(HookLists::kUpdate), 1u);
}

}  // namespace
