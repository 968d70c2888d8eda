/*
 * Lets a walking player touch triggers in a small scene and checks what is paid, hidden, logged or
 * stored. Each test hands play a mission, a number of colliders and a function that adds its own
 * objects. After play returns the walker has just been moved to the origin, and the test runs the
 * frames in which the contact takes effect.
 */
#include <gtest/gtest.h>

#include "farm/FarmFixture.h"
#include "farm/PowerUpRotation.h"
#include "farm/destroyAfter.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"

namespace {

using namespace farmtest;

class FarmTriggerTest : public ::testing::Test {
protected:
    // LevelCounter is static and outlives the harness, so the mission set by play would carry over
    // into later tests.
    void TearDown() override { StaticVariables::LevelCounter = 1; }

    // A walker with `volumes` colliders standing on whatever `extra` puts at the origin.
    void play(int mission, int volumes, const std::function<void(wf::Scene&)>& extra) {
        // Set before the load, so that whatever reads it while the scene starts sees this mission.
        StaticVariables::LevelCounter = mission;
        // Captured by value because the harness outlives this call, whose parameters would be gone
        // if the builder ran again.
        h.addScene("Fixture", [=](wf::Scene& s) {
            soundBox(s);
            Counter& counter = coinCounter(s);
            auto& walker = s.createObject("Walker");
            walker.setTag("Player");
            // Five units back from the origin, so the first frame passes before the walker is put
            // on the trigger.
            walker.transform().setPosition({0, 0, -5});
            // Two volumes have their centres at heights 0 and 0.3, close enough for both to touch
            // a trigger at the origin in one step.
            for (int i = 0; i < volumes; ++i)
                walker.addComponent<wf::SphereCollider>()->setCenter(
                    {0, 0.3f * static_cast<float>(i), 0});
            walker.addComponent<Player>()->_counter = &counter;
            extra(s);
        });
        ASSERT_TRUE(h.load("Fixture"));
        h.frames(1);
        h.object("Walker")->transform().setPosition({0, 0, 0});
    }

    wf::test::SceneHarness h;
};

// A coin pays 10, so a second payment would show as 20.
TEST_F(FarmTriggerTest, TwoVolumesTouchingOneCoinInOneStepPayItOnce) {
    play(3, 2, [](wf::Scene& s) { trigger(s, "Coin", "Dollar", {0, 0, 0}); });
    h.seconds(1);
    EXPECT_FALSE(h.object("Coin")->activeSelf());
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 10);
}

TEST_F(FarmTriggerTest, TwoVolumesTouchingTheFirstTargetPayAndSucceedOnce) {
    play(1, 2, [](wf::Scene& s) { trigger(s, "Target", "Particle", {0, 0, 0}); });
    h.seconds(1);
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 1000);
    // Success is still waiting after one second, so it is checked before the run goes on to the
    // next scene.
    EXPECT_TRUE(Player::instance->isInvoking("Success"));
    ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "GameOver"; }, 5));
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 1);
}

TEST_F(FarmTriggerTest, CatTargetUnderAnUnknownNameIsLoggedAndLeftAlone) {
    play(5, 1, [](wf::Scene& s) {
        // The holder's name serves as the country key, and its case matters.
        auto& holder = s.createObject("UkCat");  // misspelt: no country has this key
        trigger(s, "Target", "Particle", {0, 0, 0}, &holder.transform());
    });
    h.frames(5);
    EXPECT_TRUE(h.object("UkCat/Target")->activeSelf());
    EXPECT_EQ(h.store().getString("UkCat"), "");
    EXPECT_EQ(Player::instance->countryname, "");
    EXPECT_TRUE(h.log().containsPart("UkCat"));
}

TEST_F(FarmTriggerTest, PowerUpPaysTwentyToThePlayerOnly) {
    play(3, 1, [](wf::Scene& s) {
        auto& p = trigger(s, "PowerUp", "Untagged", {0, 0, 0});
        p.addComponent<PowerUpRotation>();
        // Lies 30 units from the walker with only the cart on it; had the cart collected it, the
        // total would be 40.
        auto& q = trigger(s, "Other", "Untagged", {30, 0, 0});
        q.addComponent<PowerUpRotation>();
        auto& cart = s.createObject("Cart");  // not the player
        cart.transform().setPosition({30, 0, 0});
        cart.addComponent<wf::SphereCollider>();
    });
    h.seconds(1);
    EXPECT_FALSE(h.object("PowerUp")->activeSelf());
    EXPECT_TRUE(h.object("Other")->activeSelf());
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 20);
}

TEST_F(FarmTriggerTest, DestroyAfterGoesInTheFirstFrameFiveSecondsOn) {
    play(3, 1, [](wf::Scene& s) { s.createObject("Smoke").addComponent<destroyAfter>(); });
    // The timer as the last frame before the removal left it.
    float last = 0;
    // The cap of 600 frames is ten seconds at 60 a second, so an object that never goes fails the
    // test instead of hanging it. The timer is read before each frame because the frame may
    // destroy its component.
    for (int i = 0; i < 600 && h.object("Smoke"); ++i) {
        last = h.get<destroyAfter>("Smoke")->timer;
        h.engine().frame();
    }
    EXPECT_EQ(h.object("Smoke"), nullptr);
    EXPECT_LT(last, 5.0f);
    // One more step of 1/60 would have reached five seconds; the 1e-4 absorbs rounding in the
    // summed steps.
    EXPECT_GE(last + 1.0f / 60, 5.0f - 1e-4f);
}

}  // namespace
