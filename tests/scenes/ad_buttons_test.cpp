/*
 * Presses the watch-a-video buttons of four screens through a scene harness and checks what a
 * finished or skipped show changes in the store and on the canvas. Both ad networks and the
 * main-thread queue are process-wide, so SetUp empties them, gives the networks settings that let
 * them initialise, and starts them before a screen is loaded. settle() then carries a show to its
 * end by waiting for the workers and running frames in turn. TearDown puts the shared state back,
 * the time scale included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsInitializer.h"
#include "core/StaticVariables.h"
#include "farm/PlayerCar.h"
#include "game/GameSetup.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/adsdk/UnitAdNetwork.h"
#include "platform/engine/Engine.h"
#include "support/SceneHarness.h"

namespace {

using wf::adsdk::PlacementAdNetwork;
using wf::adsdk::UnitAdNetwork;

// The shipped screens' watch-a-video buttons with the adapters started as at launch: each
// screen's copy of the adapters relays its button to the ones that live for the whole run.
class AdButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The networks are reset before the queue is drained, so that nothing they posted earlier
        // is left to arrive during this test's frames.
        UnitAdNetwork::instance().reset();
        PlacementAdNetwork::instance().reset();
        wf::adsdk::MainThreadQueue::global().drain();
        StaticVariables::reset();
        wf::adsdk::AdSettings ready;
        ready.initialises = true;
        UnitAdNetwork::instance().setSettings(ready);
        PlacementAdNetwork::instance().setSettings(ready);
        startAdNetworks(h.engine(), h.dataDir().path());
        settle();
        ASSERT_TRUE(PlacementAdNetwork::instance().isInitialized());
    }
    void TearDown() override {
        UnitAdNetwork::instance().reset();
        PlacementAdNetwork::instance().reset();
        StaticVariables::reset();
        wf::Time::setTimeScale(1);
    }
    void settle() {
        // A worker can post to the main-thread queue, and the frame that runs the post can start
        // more work, so both are repeated until the queue is empty, for at most 20 rounds. FAIL()
        // leaves settle() but not the test that called it.
        for (int i = 0; i < 20; ++i) {
            UnitAdNetwork::instance().waitForWorkers();
            PlacementAdNetwork::instance().waitForWorkers();
            if (wf::adsdk::MainThreadQueue::global().pending() == 0) return;
            h.frames(1);
        }
        FAIL() << "the networks never went quiet";
    }

    wf::test::SceneHarness h;
};

TEST_F(AdButtonsTest, EveryWatchAVideoButtonShowsTheRewardedPlacementAndPaysByItsScreen) {
    struct Case {
        const char* scene;
        std::vector<const char*> presses;  // the last one is the watch-a-video button
        int coins;
        int after;
    } cases[] = {
        {"GameOver", {"Canvas/WatchAd"}, 350, 700},
        {"Garage", {"Canvas/WatchAd"}, 350, 350},
        {"PlayerSelection", {"Canvas/Countries/China", "Canvas/BuyDialog/WatchAd"}, 800, 800},
        {"Gameplay", {"Canvas/WatchAdButton"}, 350, 550},  // the car not reached yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The balance is stored before the load, so the screen comes up with it. From 350 the
        // results screen ends at 700 and the farm at 550, while the garage leaves 350 as it was.
        h.store().setInt("ToatlEarning", c.coins);
        ASSERT_TRUE(h.load(c.scene));
        h.frames(2);
        // The log is cleared after the load, so the one "Ad loaded" line counted below can only be
        // the reload that follows the show.
        h.log().clear();
        for (const char* button : c.presses) {
            ASSERT_TRUE(h.press(button)) << button;
            h.frames(1);
        }
        settle();
        EXPECT_EQ(h.log().count("Ad show completed: Rewarded_Android COMPLETED"), 1);
        EXPECT_EQ(h.store().getInt("ToatlEarning"), c.after);
        EXPECT_EQ(h.log().count("Ad loaded: Rewarded_Android"), 1) << "reloaded after the show";
    }
    EXPECT_EQ(h.store().getInt("China"), 1) << "the roster's video pays for the fighter on offer";
}

// The farm's car offer: a video watched to the end opens the car as paying would, for free.
TEST_F(AdButtonsTest, TheCarOffersVideoOpensTheCarOnlyWhenWatchedToTheEnd) {
    for (auto outcome : {wf::adsdk::AdSettings::ShowOutcome::Skipped,
                         wf::adsdk::AdSettings::ShowOutcome::Completed}) {
        bool watched = outcome == wf::adsdk::AdSettings::ShowOutcome::Completed;
        SCOPED_TRACE(watched);
        wf::adsdk::AdSettings s;
        s.initialises = true;
        s.showOutcome = outcome;
        PlacementAdNetwork::instance().setSettings(s);
        h.store().setInt("ToatlEarning", 350);
        ASSERT_TRUE(h.load("Gameplay"));
        h.frames(2);
        // The panels are taken by their place among the canvas's children. The assertion below
        // ties place 11 to CarOffer, so a reordered canvas stops the test there.
        wf::Transform& canvas = h.object("Canvas")->transform();
        wf::GameObject& offer = canvas.child(11)->gameObject();
        wf::GameObject& keys = canvas.child(10)->gameObject();
        ASSERT_EQ(&offer, h.object("Canvas/CarOffer"));
        // As touching the car does: the offer opens and the car counts as reached.
        offer.setActive(true);
        keys.setActive(false);
        h.get<PlayerCar>("Car")->iscarEnter = true;
        h.frames(1);
        ASSERT_TRUE(h.press("Canvas/CarOffer/WatchAd"));
        settle();
        // A skipped show must leave both panels as they were set above: the offer open and the
        // keys hidden.
        EXPECT_EQ(keys.activeSelf(), watched);
        EXPECT_EQ(offer.activeSelf(), !watched);
        EXPECT_EQ(h.store().getInt("ToatlEarning"), 350) << "no coins once the car is reached";
    }
}

}  // namespace
