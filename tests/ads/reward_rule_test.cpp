/*
 * Checks how much a rewarded video pays in each scene and that the payment arrives only when it
 * should. The rule is tested first as a plain calculation, then through the stored balance, and
 * finally behind the placement network. There a result takes two steps: a worker thread calls the
 * listener, and the main thread pays in a later frame. The tests therefore call waitForWorkers()
 * first and h.frames(1) second; the other way round, the frame could pass before there is anything
 * to pay. The network is a single shared instance, so the fixture resets it before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>

#include "ads/RewardRule.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "support/SceneHarness.h"

namespace {

using wf::adsdk::PlacementAdNetwork;
using wf::adsdk::ShowCompletionState;

// Scenes add a fixed amount, double the balance or pay nothing, and names must match exactly:
// "Gameplayfighting1" and "gameover" leave the balance alone. Results stop at INT_MAX instead of
// wrapping: INT_MAX / 2 + 1 doubled would be one too many, and INT_MAX - 100 has no room for 200.
// Doubling applies to a debt as well, so -40 becomes -80.
TEST(RewardRuleTest, PaysByScene) {
    struct Case {
        const char* scene;
        int balance;
        bool carReached;
        int after;
    } cases[] = {
        {"CharacterSelection", 10, false, 210},
        {"StartScene", 0, false, 200},
        {"Gameplay", 10, false, 210},
        {"Gameplay", 10, true, 10},
        {"Gameplayfighting", 10, false, 60},
        {"Gameplayfighting1", 10, false, 10},
        {"GameOver", 350, false, 700},
        {"GameOver", INT_MAX / 2 + 1, false, INT_MAX},
        {"GameOver", -40, false, -80},
        {"MainMenu", 10, false, 10},
        {"gameover", 10, false, 10},
        {"StartScene", INT_MAX - 100, false, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.balance);
        EXPECT_EQ(RewardRule::rewardedBalance(c.scene, c.balance, c.carReached), c.after);
    }
}

TEST(RewardRuleTest, OnTheFarmTheCarCountsAsNotReachedUntilTheFarmSaysSo) {
    wf::test::SceneHarness h;
    wf::Prefs::setInt("ToatlEarning", 0);
    // No probe is set yet, so the car counts as not reached and the farm pays its 200.
    RewardRule::apply("Gameplay");
    EXPECT_EQ(wf::Prefs::getInt("ToatlEarning"), 200);

    RewardRule::setCarReachedProbe([] { return true; });
    RewardRule::apply("Gameplay");
    EXPECT_EQ(wf::Prefs::getInt("ToatlEarning"), 200);
    RewardRule::apply("StartScene");
    EXPECT_EQ(wf::Prefs::getInt("ToatlEarning"), 400) << "the car matters on the farm only";
    // The probe is set through a static call and would outlast this test, so it is taken out
    // again.
    RewardRule::setCarReachedProbe(nullptr);
}

// The placement network on its own: its listeners run on its worker threads, and the reward
// listener hands the payment to the main thread.
class PlacementNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        network().reset();
        h.addScene("GameOver", [](wf::Scene& s) { s.createObject("Results"); });
        // The payment depends on the current scene. In this one it doubles the balance, which is
        // where the 700 from 350 in the tests below comes from.
        ASSERT_TRUE(h.load("GameOver"));
    }
    void TearDown() override {
        network().reset();
        wf::Time::setTimeScale(1);
    }
    static PlacementAdNetwork& network() { return PlacementAdNetwork::instance(); }
    // Replaces all settings at once, so anything not passed, the delay included, goes back to its
    // default.
    void settings(bool initialises, PlacementAdNetwork::ShowOutcome outcome =
                                        PlacementAdNetwork::ShowOutcome::Completed) {
        PlacementAdNetwork::Settings s;
        s.initialises = initialises;
        s.showOutcome = outcome;
        network().setSettings(s);
    }
    // Brings the network up for tests that need it running. It passes an empty listener, so a
    // test's own counters see only the calls that the test makes itself.
    void initialise() {
        settings(true);
        network().initialize("test-game", true, {});
        network().waitForWorkers();
        h.frames(1);
        ASSERT_TRUE(network().isInitialized());
    }

    wf::test::SceneHarness h;
    // Taken when the fixture is constructed, which gtest does on the thread that runs the test.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(PlacementNetworkTest, ListenersAreCalledOnTheNetworksOwnThreads) {
    settings(true);
    int completed = 0;
    std::thread::id calledOn;
    network().initialize("test-game", true,
                         {[&] {
                              ++completed;
                              calledOn = std::this_thread::get_id();
                          },
                          nullptr});
    // The listener writes to plain local variables from another thread, so they may be read, and
    // the test may end, only after the workers have finished.
    network().waitForWorkers();
    EXPECT_EQ(completed, 1);
    EXPECT_NE(calledOn, mainThread) << "as an outside SDK's: the caller hands them over";
    EXPECT_TRUE(network().isInitialized());
}

TEST_F(PlacementNetworkTest, RefusedInitialisation) {
    // The two refusals have different causes: a valid id with a network set to refuse, and an
    // empty id with a network that would otherwise accept. Each must be reported exactly once,
    // with its own error.
    struct Case {
        bool initialises;
        const char* gameId;
        wf::adsdk::InitializationError error;
    } cases[] = {{false, "test-game", wf::adsdk::InitializationError::InternalError},
                 {true, "", wf::adsdk::InitializationError::InvalidArgument}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameId);
        settings(c.initialises);
        int failed = 0;
        wf::adsdk::InitializationError error{};
        network().initialize(c.gameId, true,
                             {[] { FAIL() << "should not complete"; },
                              [&](wf::adsdk::InitializationError e, const std::string&) {
                                  ++failed;
                                  error = e;
                              }});
        network().waitForWorkers();
        h.frames(1);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(network().isInitialized());
    }
}

// A repeated request on a running network is answered with a completion, so a caller that asks
// twice still hears back, and the network stays initialised.
TEST_F(PlacementNetworkTest, AskingAgainOnceInitialisedCompletesAgain) {
    initialise();
    settings(false);  // what a fresh start would be refused no longer matters
    int completed = 0, failed = 0;
    network().initialize("test-game", true,
                         {[&] { ++completed; },
                          [&](wf::adsdk::InitializationError, const std::string&) { ++failed; }});
    network().waitForWorkers();
    h.frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(network().isInitialized());
}

TEST_F(PlacementNetworkTest, ARewardedVideoPaysByTheRuleOnlyWhenWatchedToTheEnd) {
    using Outcome = PlacementAdNetwork::ShowOutcome;
    // Payment needs both the rewarded placement and a video watched to the end. The last case
    // completes too but uses the other placement, so the balance stays at 350.
    struct Case {
        const char* placement;
        Outcome outcome;
        int after;
    } cases[] = {{"Rewarded_Android", Outcome::Completed, 700},
                 {"Rewarded_Android", Outcome::Skipped, 350},
                 {"Rewarded_Android", Outcome::Unknown, 350},
                 {"Rewarded_Android", Outcome::Failed, 350},
                 {"Interstitial_Android", Outcome::Completed, 350}};
    initialise();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placement << " " << static_cast<int>(c.outcome));
        settings(true, c.outcome);
        // Set again for each case, because the first one leaves 700 behind.
        wf::Prefs::setInt("ToatlEarning", 350);
        wf::Time::setTimeScale(0);  // a video may end while the game is frozen
        network().show(c.placement, RewardRule::payOnCompletion());
        network().waitForWorkers();
        // The workers are done at this point, so the listener has had its turn; the unchanged
        // balance shows that it only passed the payment on.
        EXPECT_EQ(wf::Prefs::getInt("ToatlEarning"), 350) << "nothing is paid off the main thread";
        h.frames(1);
        EXPECT_EQ(wf::Prefs::getInt("ToatlEarning"), c.after);
    }
}

TEST_F(PlacementNetworkTest, ShowBeforeInitialisationFailsAndPaysNothing) {
    wf::Prefs::setInt("ToatlEarning", 350);
    auto listener = RewardRule::payOnCompletion();
    wf::adsdk::ShowError error{};
    // Only the failure handler is replaced. The paying part of the listener stays in place, so a
    // completion reported by mistake would still change the balance.
    listener.onFailure = [&](const std::string&, wf::adsdk::ShowError e, const std::string&) {
        error = e;
    };
    network().show("Rewarded_Android", listener);
    network().waitForWorkers();
    h.frames(1);
    EXPECT_EQ(error, wf::adsdk::ShowError::NotInitialized);
    EXPECT_EQ(wf::Prefs::getInt("ToatlEarning"), 350);
}

TEST_F(PlacementNetworkTest, ResetDropsResultsStillOnTheirWay) {
    initialise();
    PlacementAdNetwork::Settings slow;
    slow.initialises = true;
    // Applies to the calls below but not to the initialisation above, which has already finished
    // without it.
    slow.delayMs = 300;  // still on their way when the reset comes
    network().setSettings(slow);
    wf::Prefs::setInt("ToatlEarning", 350);
    network().show("Rewarded_Android", RewardRule::payOnCompletion());
    // Puts a second kind of result on its way: if it survived the reset, it would mark the network
    // as initialised again, just as the video's result would double the 350.
    network().initialize("test-game", true, {});
    network().reset();
    // Waiting after the reset gives the delayed work time to run out, and the frame gives a
    // payment already handed over its chance. Without both, the checks could pass simply because
    // they came too early.
    network().waitForWorkers();
    h.frames(1);
    EXPECT_FALSE(network().isInitialized());
    EXPECT_EQ(wf::Prefs::getInt("ToatlEarning"), 350);
}

}  // namespace
