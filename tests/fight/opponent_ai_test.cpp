/*
 * Plays out strikes and blows between an opponent and a player's fighter in a small scene built by
 * hand, and checks what follows in animator bools, colliders, health bars and the stored result.
 * SetUp sets the shared statics, loads the scene and runs one frame; tests then place the opponent
 * with at(), run frames and look. Blows are not left to physics: a test calls the trigger hooks
 * itself, and the frames run afterwards let the opponent react.
 */
#include <gtest/gtest.h>

#include <string>

#include "FighterFixture.h"
#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "fight/EnemyNewAI.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/SceneManager.h"
#include "platform/physics/SphereCollider.h"
#include "support/SceneHarness.h"

namespace {

// An opponent and a player's fighter, with no walking mesh: the opponent stays where the test
// puts it, so distances are exact.
class OpponentAITest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticVariables::LevelCounter = 3;
        StaticVariables::enemy1attack = false;
        h.addScene("GameOver", [](wf::Scene&) {});
        h.addScene("Ring", [](wf::Scene& s) {
            auto& p = s.createObject("Player");
            p.setTag("Player");
            fixture::addHealthBar(s, p);
            // Switched on here so that the contact-end test can see onTriggerExit switch them off.
            for (const char* v : {"head1", "handright", "handleft"})
                fixture::addVolume(s, p, v, "Foot")->setEnabled(true);
            auto& e = fixture::addFighter(s, "EnemyRooster", "Animators/RivalCat");
            e.transform().setPosition({2, 0, 0});
            e.addComponent<wf::NavMeshAgent>()->setStoppingDistance(1.6f);
            e.addComponent<EnemyNewAI>()->m_jumpforce = 100;
            for (const char* v : {"lefthand", "righthand"})
                fixture::addVolume(s, e, v, "EnemyFoot");
            auto& foot = s.createObject("PlayerFoot");
            foot.setTag("Foot");
            // A hundred units up the foot touches nothing, so a blow happens just when a test
            // hands its collider to the hook.
            foot.transform().setPosition({0, 100, 0});
            foot.addComponent<wf::SphereCollider>()->setTrigger(true);
        });
        ASSERT_TRUE(h.load("Ring"));
        ai = h.get<EnemyNewAI>("EnemyRooster");
        anim = ai->animator();
        h.frames(1);
    }
    // Puts the opponent at rest at that x (the pushes of earlier blows are dropped).
    void at(float x) {
        h.object("EnemyRooster")->transform().setPosition({x, 0, 0});
        h.get<wf::Rigidbody>("EnemyRooster")->setVelocity({});
    }
    bool striking() {
        return anim->getBool("Attack") || anim->getBool("Attack1") || anim->getBool("Attack2");
    }
    bool handsOn() { return h.get<wf::CapsuleCollider>("EnemyRooster/lefthand")->enabled(); }
    wf::Collider& foot() { return *h.get<wf::SphereCollider>("PlayerFoot"); }
    wf::Image& bar() { return *HealthBar::of(*h.object("EnemyRooster")); }
    wf::Image& playerBar() { return *HealthBar::of(*h.object("Player")); }

    wf::test::SceneHarness h;
    EnemyNewAI* ai = nullptr;
    wf::Animator* anim = nullptr;
};

TEST_F(OpponentAITest, InRangeItCyclesTheThreeStrikesFrameByFrame) {
    at(2);
    // A known start for the cycle: from 0, four frames give Attack1, Attack, Attack2 and Attack1
    // again, so it wraps after three. The inner loop also demands that the previous strike's bool
    // is down by the time the next one is up.
    ai->count = 0;
    const char* expected[] = {"Attack1", "Attack", "Attack2", "Attack1"};
    for (const char* strike : expected) {
        h.frames(1);
        SCOPED_TRACE(strike);
        for (const char* b : {"Attack", "Attack1", "Attack2"})
            EXPECT_EQ(anim->getBool(b), std::string(b) == strike);
        EXPECT_FALSE(anim->getBool("Ground"));
        EXPECT_TRUE(handsOn());
    }
    EXPECT_TRUE(h.log().contains("Counter  1"));
}

TEST_F(OpponentAITest, NoStrikeWhileThePlayerIsDownOrTheStoppingDistanceIsTooLong) {
    struct Case {
        float playerHealth;
        float stopping;
        float x;
    } cases[] = {{0, 1.6f, 1}, {0, 1.6f, 2.4f}, {1, 2.4f, 1}, {1, 2.4f, 2.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerHealth << " " << c.stopping << " " << c.x);
        playerBar().setFillAmount(c.playerHealth);
        h.get<wf::NavMeshAgent>("EnemyRooster")->setStoppingDistance(c.stopping);
        // A strike from an earlier frame could have left the hand on, and the check after the loop
        // would then prove nothing.
        h.get<wf::CapsuleCollider>("EnemyRooster/lefthand")->setEnabled(false);
        at(c.x);
        // Six frames are two full rounds of the strike cycle, so a strike that merely came late
        // would show.
        for (int i = 0; i < 6; ++i) {
            h.frames(1);
            EXPECT_FALSE(striking());
        }
        EXPECT_FALSE(handsOn());
    }
}

TEST_F(OpponentAITest, ABlowResolvesOverTwoFramesWithOneOfThreeReactions) {
    at(2);
    h.frames(1);
    bool seen[4] = {};
    for (int blow = 0; blow < 12; ++blow) {
        bar().setFillAmount(1);  // twelve blows would knock it out at this level
        ai->onTriggerEnter(foot());
        // The hook raises the flag at once; the reaction follows in the next frame, and the frame
        // after that lowers the flag and lets the agent move again.
        EXPECT_TRUE(StaticVariables::enemy1attack);
        h.frames(1);  // knocked back, reaction chosen
        EXPECT_TRUE(anim->getBool("GetHit"));
        EXPECT_TRUE(h.get<wf::NavMeshAgent>("EnemyRooster")->isStopped());
        int r = anim->getInteger("GetHitInt");
        // Asserted, not expected, because r is used as an index into seen just below.
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
        seen[r] = true;
        EXPECT_TRUE(anim->currentStateInfo(0).isName("GetHit" + std::to_string(r)));
        h.frames(1);  // pushed once more, back to the chase
        EXPECT_FALSE(StaticVariables::enemy1attack);
        EXPECT_FALSE(h.get<wf::NavMeshAgent>("EnemyRooster")->isStopped());
        h.seconds(0.6f);
        at(2);
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
}

TEST_F(OpponentAITest, ABlowLandingJustOutOfRangeWaitsForTheOpponentToComeIn) {
    // 2.4 is just beyond striking range and 2 is within it. The blow stays pending in the flag for
    // three frames and is answered in the first frame spent in range.
    at(2.4f);
    ai->onTriggerEnter(foot());
    h.frames(3);
    EXPECT_TRUE(StaticVariables::enemy1attack);
    EXPECT_FALSE(anim->getBool("GetHit"));
    EXPECT_FALSE(striking()) << "it chases instead of striking";
    at(2);
    h.frames(1);
    EXPECT_TRUE(anim->getBool("GetHit"));
}

TEST_F(OpponentAITest, StrikesTakeTheLevelsDamageAndTheContactsEndPutsTheFootAway) {
    struct Case {
        int level;
        // Levels 1 and 3 cost a tenth of the bar; 17 and 18 cost 1/130, leaving about 0.992. No
        // frame runs between cases, so the bar holds exactly what the hook left.
        float after;
    } cases[] = {{3, 0.9f}, {17, 1 - 1.0f / 130}, {1, 0.9f}, {18, 1 - 1.0f / 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        StaticVariables::LevelCounter = c.level;
        bar().setFillAmount(1);
        ai->onTriggerEnter(foot());
        EXPECT_FLOAT_EQ(bar().fillAmount(), c.after);
    }
    ai->onTriggerExit(foot());
    EXPECT_TRUE(h.log().contains("playerfoot"));
    for (const char* v : {"Player/head1", "Player/handright", "Player/handleft"})
        EXPECT_FALSE(h.get<wf::CapsuleCollider>(v)->enabled()) << v;
}

TEST_F(OpponentAITest, KnockOutHoldsDeathAndHandsTheWinOverFiveSecondsLater) {
    h.store().setString("UKCat", "UKCat");
    // Stored forms to tell apart: UKCat holding its own name becomes the integer 1, PakCat holding
    // the text "null" is left alone, and ChinaCat already at 1 stays 1. IndiaCat has no key and
    // must not gain one.
    h.store().setString("PakCat", "null");
    h.store().setInt("ChinaCat", 1);
    bar().setFillAmount(0);
    h.frames(1);
    double down = h.engine().time().time;
    EXPECT_TRUE(anim->getBool("Death"));
    h.seconds(4.9f);
    EXPECT_TRUE(anim->currentStateInfo(0).isName("Death")) << "the pose holds";
    EXPECT_EQ(h.sceneName(), "Ring");
    ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "GameOver"; }, 0.5f));
    EXPECT_NEAR(h.engine().time().time - down, 5.0, 0.05);
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 1);
    EXPECT_EQ(h.store().getInt("UKCat"), 1);
    EXPECT_EQ(h.store().getString("PakCat"), "null");
    EXPECT_EQ(h.store().getInt("ChinaCat"), 1);
    EXPECT_FALSE(h.store().hasKey("IndiaCat"));
}

TEST_F(OpponentAITest, WithBothBarsEmptyTheKnockOutWaitsForThePlayer) {
    bar().setFillAmount(0);
    playerBar().setFillAmount(0);
    // Longer than the five seconds a knock-out takes to change scene, so a countdown started
    // despite the player's empty bar would show up here.
    h.seconds(6);
    EXPECT_EQ(h.sceneName(), "Ring");
    EXPECT_FALSE(anim->getBool("Death"));
    playerBar().setFillAmount(0.5f);
    h.frames(1);
    EXPECT_TRUE(anim->getBool("Death"));
    EXPECT_TRUE(h.runUntil([&] { return h.sceneName() == "GameOver"; }, 5.5f));
}

}  // namespace
