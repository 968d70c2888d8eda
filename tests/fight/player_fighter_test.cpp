/*
 * Presses the buttons of a player's fighter, delivers blows and feeds it virtual input, then
 * checks the animator states, colliders, damage and speed that follow. SetUp builds the ring,
 * hooks listeners to the animator and empties the record they write, so entered starts out blank
 * for the test. Button methods act at once on bools and volumes; the animator state and the
 * clearing of the bool need a few frames, which is why checks come both before and after
 * h.frames().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FighterFixture.h"
#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "fight/Platformer2DUserControl.h"
#include "fight/PlatformerCharacter2D.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/Template.h"
#include "support/SceneHarness.h"

namespace {

class PlayerFighterTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticVariables::LevelCounter = 3;
        h.addScene("Ring", [](wf::Scene& s) {
            auto& f = fixture::addFighter(s, "Fighter", "Animators/PlayerCat");
            f.setTag("Player");
            f.transform().setEulerAngles({0, 90, 0});
            auto* pc = f.addComponent<PlatformerCharacter2D>();
            pc->particles.push_back(s.engine().resources().load<wf::Template>("Prefabs/HitSpark"));
            auto* uc = f.addComponent<Platformer2DUserControl>();
            auto& dust = s.createObject("Dust", &f.transform());
            dust.setActive(false);
            uc->particles1 = &dust;
            for (const char* v : {"handright", "handleft", "head1"})
                fixture::addVolume(s, f, v, "Foot");
            // Each hand hangs under its own rival object, hence paths such as
            // Rival_lefthand/lefthand. Both start enabled so that the end of a contact can be seen
            // to switch them off.
            for (const char* v : {"lefthand", "righthand"}) {
                auto& rival = s.createObject(std::string("Rival_") + v);
                rival.transform().setPosition(
                    {0, 100, 0});  // out of reach: hooks are called by hand
                auto* c = fixture::addVolume(s, rival, v, "EnemyFoot");
                c->setEnabled(true);
            }
            auto& fist = s.createObject("Fist");
            fist.setTag("EnemyFoot");
            fist.transform().setPosition(
                {0, 50, 0});  // far from everything: hooks are called by hand
            fist.addComponent<wf::SphereCollider>()->setTrigger(true);
        });
        ASSERT_TRUE(h.load("Ring"));
        pc = h.get<PlatformerCharacter2D>("Fighter");
        anim = pc->animator();
        // Records state entries rather than the current state, so a state played twice or passed
        // through between two checks is noticed. Capturing s by value works because it points to a
        // string literal, which outlives the loop.
        for (const char* s :
             {"Attack", "Attack1", "Attack2", "Attack3", "Attack4", "Jumping", "GetHit", "Idle"})
            anim->addStateEnterListener(s, [this, s](wf::Animator&, const wf::AnimatorStateInfo&,
                                                     int) { entered.push_back(s); });
        h.frames(2);
        entered.clear();
    }
    bool volumeOn(const char* path) { return h.get<wf::CapsuleCollider>(path)->enabled(); }
    bool backInIdle() { return anim->currentStateInfo(0).isName("Idle"); }
    std::vector<std::string> strikesEntered() {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test: Attack and Attack1 to Attack4 pass, while Idle, Jumping and GetHit are dropped.
        for (auto& s : entered)
            if (s.rfind("Attack", 0) == 0) out.push_back(s);
        return out;
    }
    wf::Collider& fist() { return *h.get<wf::SphereCollider>("Fist"); }

    wf::test::SceneHarness h;
    PlatformerCharacter2D* pc = nullptr;
    wf::Animator* anim = nullptr;
    std::vector<std::string> entered;
};

TEST_F(PlayerFighterTest, ComboFinisherBelongsToTheButtonPressedSecond) {
    // Pressed by name, as the buttons do.
    struct Case {
        // The three lists run in parallel: presses[i] must play states[i] and switch on
        // volumes[i]. Method and state names differ: the Attack method plays state Attack3,
        // whereas state Attack is the finisher that Attack1 plays when pressed second.
        std::vector<const char*> presses;
        std::vector<std::string> states;
        std::vector<std::string> volumes;
    } cases[] = {
        {{"Attack1", "Attack2"}, {"Attack1", "Attack4"}, {"Fighter/handleft", "Fighter/head1"}},
        {{"Attack2", "Attack1"}, {"Attack2", "Attack"}, {"Fighter/head1", "Fighter/handleft"}},
        // The first button stays out of the combo: the two presses after it still pair up.
        {{"Attack", "Attack1", "Attack2"},
         {"Attack3", "Attack1", "Attack4"},
         {"Fighter/handright", "Fighter/handleft", "Fighter/head1"}},
        {{"Attack2", "Attack2", "Attack2"},
         {"Attack2", "Attack4", "Attack2"},
         {"Fighter/head1", "Fighter/head1", "Fighter/head1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states.front() + " ...");
        // The cases share one fighter, so a half-finished combo must not leak into the next.
        pc->count = 0;
        entered.clear();
        h.log().clear();
        for (size_t i = 0; i < c.presses.size(); ++i) {
            // All three volumes go off first, so one found on was switched on by this very press.
            for (const char* v : {"Fighter/handright", "Fighter/handleft", "Fighter/head1"})
                h.get<wf::CapsuleCollider>(v)->setEnabled(false);
            ASSERT_TRUE(pc->call(c.presses[i]));
            EXPECT_TRUE(volumeOn(c.volumes[i].c_str())) << c.volumes[i];
            h.frames(3);
            // The state plays and the physics step has put its bool down again.
            EXPECT_TRUE(anim->currentStateInfo(0).isName(c.states[i])) << c.states[i];
            EXPECT_FALSE(anim->getBool(c.states[i]));
            EXPECT_FALSE(pc->attackk);
            // Waiting for Idle between presses does not break the combo: the count survives the
            // pause and the next press still finishes it.
            ASSERT_TRUE(h.runUntil([&] { return backInIdle(); }, 2));
        }
        EXPECT_EQ(strikesEntered(), c.states);
    }
}

TEST_F(PlayerFighterTest, ComboCounterIsLoggedAndWrapsAfterTheFinisher) {
    pc->Attack1();
    pc->Attack2();
    // The second press logs 2 and resets, so the count is already 0 when the call returns.
    EXPECT_EQ(pc->count, 0);
    EXPECT_TRUE(h.log().contains("count =1"));
    EXPECT_TRUE(h.log().contains("count =2"));
    pc->Attack();
    EXPECT_EQ(pc->count, 0) << "the first button never counts";
}

TEST_F(PlayerFighterTest, JumpIsCarriedByItsStateAndLandsAgain) {
    pc->jump();
    // Both flags drop inside the call. Three frames later the jump bool is down and m_Grounded is
    // true again, even though the Jumping state is still playing.
    EXPECT_FALSE(pc->m_Grounded);
    EXPECT_FALSE(anim->getBool("Ground"));
    h.frames(3);
    EXPECT_TRUE(anim->currentStateInfo(0).isName("Jumping"));
    EXPECT_FALSE(anim->getBool("jump"));
    EXPECT_FALSE(pc->jumpp);
    EXPECT_TRUE(pc->m_Grounded);
    ASSERT_TRUE(h.runUntil([&] { return backInIdle(); }, 2));
    EXPECT_TRUE(anim->getBool("Ground"));
}

TEST_F(PlayerFighterTest, BlowsTakeTheLevelsDamageAndPlayOneReactionEach) {
    struct Case {
        int level;
        // Levels 1 and 3 cost an eighth, leaving 0.875; 17 and 18 cost 1/95, leaving about 0.9895.
        float after;
    } cases[] = {{3, 1 - 1.0f / 8}, {17, 1 - 1.0f / 95}, {1, 1 - 1.0f / 8}, {18, 1 - 1.0f / 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StaticVariables::LevelCounter = c.level;
        wf::Image* bar = HealthBar::of(pc->gameObject());
        bar->setFillAmount(1);
        entered.clear();
        pc->onTriggerEnter(fist());
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.after);
        EXPECT_TRUE(h.log().contains("enemyfoot"));
        EXPECT_TRUE(h.log().contains("Enemyfoot"));
        h.frames(2);
        EXPECT_TRUE(anim->currentStateInfo(0).isName("GetHit"));
        EXPECT_FALSE(anim->getBool("GetHit")) << "the reaction puts the bool down itself";
        size_t sparks = 0;
        // The comparison adds 0 or 1 per object. A total of one in every case also means the
        // previous case's spark is gone by then.
        for (auto& o : h.engine().scene().objects()) sparks += o->name() == "HitSpark";
        EXPECT_EQ(sparks, 1u) << "one spark";
        ASSERT_TRUE(h.runUntil([&] { return backInIdle(); }, 2));
        EXPECT_EQ(std::count(entered.begin(), entered.end(), "GetHit"), 1);
    }
    h.seconds(1);
    EXPECT_EQ(h.engine().scene().find("HitSpark"), nullptr) << "sparks remove themselves";
}

TEST_F(PlayerFighterTest, TheEndOfAnOpponentContactPutsItsHandsAway) {
    // One hand's collider is passed in, yet both hands must go off.
    pc->onTriggerExit(*h.get<wf::CapsuleCollider>("Rival_lefthand/lefthand"));
    EXPECT_FALSE(volumeOn("Rival_lefthand/lefthand"));
    EXPECT_FALSE(volumeOn("Rival_righthand/righthand"));
}

TEST_F(PlayerFighterTest, InputTurnsShowsDustAndMoves) {
    struct Case {
        float axis;
        float yaw;  // expected afterwards, from a start of 0
        bool dust;
        // Speed is ten times the axis. At 0.05 the fighter drifts at 0.5 without turning or
        // raising dust; -1 turns it to 270, which is -90. With -1 last, m_FacingRight is expected
        // true for the first three cases and false in the fourth.
        float speed;
    } cases[] = {
        {1, 90, true, 10}, {0.05f, 0, false, 0.5f}, {0, 0, false, 0}, {-1, 270, true, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        h.engine().service<wf::Input>().setVirtualAxis("Horizontal", c.axis);
        h.frames(1);  // the input reaches the physics steps from the next frame on
        // Set back to 0 so that "no turn" can be told apart from a yaw left by the previous case.
        pc->gameObject().transform().setEulerAngles({0, 0, 0});
        h.seconds(0.1f);
        EXPECT_NEAR(pc->gameObject().transform().eulerAngles().y, c.yaw, 0.01f);
        EXPECT_EQ(h.object("Fighter/Dust")->activeSelf(), c.dust);
        EXPECT_NEAR(pc->gameObject().getComponent<wf::Rigidbody>()->velocity().x, c.speed, 1e-4f);
        EXPECT_EQ(pc->m_FacingRight, c.axis >= 0);
    }
}

TEST_F(PlayerFighterTest, CrouchSlowsWhileHeldAndForOneStepAfter) {
    h.engine().service<wf::Input>().setVirtualAxis("Horizontal", 1);
    h.engine().service<wf::Input>().setKeyState("left ctrl", true);
    h.seconds(0.1f);
    auto vx = [&] { return pc->gameObject().getComponent<wf::Rigidbody>()->velocity().x; };
    EXPECT_NEAR(vx(), 3.6f, 1e-4f);
    EXPECT_TRUE(anim->getBool("Crouch"));
    h.engine().service<wf::Input>().setKeyState("left ctrl", false);
    h.frames(1);
    // Calling Move directly takes one step at a time, so the steps can be counted. Crouched speed
    // is 3.6 against 10 upright, and the slowdown must end on the second call.
    pc->Move(1, false, false);  // the step right after letting go still crouches
    EXPECT_NEAR(vx(), 3.6f, 1e-4f);
    pc->Move(1, false, false);
    EXPECT_NEAR(vx(), 10, 1e-4f) << "one tap must not slow the fighter for the rest of the fight";
}

TEST_F(PlayerFighterTest, KnockedOutFighterStopsActingButButtonsStillSetTheirBools) {
    HealthBar::of(pc->gameObject())->setFillAmount(0);
    h.engine().service<wf::Input>().setVirtualAxis("Horizontal", 1);
    wf::Vec3 yawBefore = pc->gameObject().transform().eulerAngles();
    // Pressed after the bar is empty: the button still sets Attack3 and the bool is up half a
    // second later, while an axis of 1 yields no speed.
    pc->Attack();
    h.seconds(0.5f);
    EXPECT_TRUE(anim->getBool("Attack3")) << "no physics step clears it";
    EXPECT_FALSE(pc->m_Grounded);
    EXPECT_EQ(pc->gameObject().getComponent<wf::Rigidbody>()->velocity().x, 0);
    EXPECT_NEAR(pc->gameObject().transform().eulerAngles().y, yawBefore.y, 0.01f);
}

}  // namespace
