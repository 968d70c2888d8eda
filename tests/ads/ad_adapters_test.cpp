/*
 * Drives both advert adapters against simulated networks and checks their log lines, loaded
 * adverts and the coin balance. The fixture starts the adapters once per test; a test then edits
 * settings, calls apply() to hand them to the networks, triggers an adapter and calls settle()
 * before checking. Settling matters because answers come from worker threads and take effect only
 * when the main thread runs them. The reward depends on the screen: in these tests the results
 * screen doubles the balance, the start screen adds 200 and the fight adds 50.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdMob.h"
#include "ads/AdsInitializer.h"
#include "game/GameSetup.h"
#include "platform/adsdk/AdDisplay.h"
#include "platform/adsdk/AppStateNotifier.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/FullScreenAd.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/adsdk/UnitAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/store/Prefs.h"
#include "support/LogMatchers.h"
#include "support/SceneHarness.h"

namespace {

using wf::adsdk::AdSettings;
using wf::adsdk::MainThreadQueue;
using wf::adsdk::PlacementAdNetwork;
using wf::adsdk::UnitAdNetwork;
using wf::test::HasLine;
using Outcome = AdSettings::ShowOutcome;

// The networks, the display and the queue are shared by the whole process, so one test's settings
// and answers would otherwise leak into the next. The queue is drained last, after the networks
// that feed it are reset.
void resetNetworks() {
    UnitAdNetwork::instance().reset();
    PlacementAdNetwork::instance().reset();
    wf::adsdk::AdDisplay::global().clear();
    MainThreadQueue::global().drain();  // whatever an earlier test left on its way is dropped
}

// Both adapters started as the game starts them, over small stand-ins for the screens whose
// names the reward rule knows. Both networks answer at once unless a test says otherwise.
class AdAdaptersTest : public ::testing::Test {
protected:
    // The order matters: the settings must reach the networks before the adapters start, and
    // settle() lets the first loads finish before a test clears the log or counts lines. The
    // balance of 350 is written last; one doubled reward makes it 700, so a missing or repeated
    // payment is easy to tell.
    void SetUp() override {
        resetNetworks();
        for (const char* name : {"GameOver", "Gameplayfighting", "MainMenu"})
            h.addScene(name, [](wf::Scene& s) { s.createObject("Screen"); });
        ASSERT_TRUE(h.load("GameOver"));
        settings.initialises = true;
        apply();
        startAdNetworks(h.engine(), h.dataDir().path());
        settle();
        admob = AdMob::instance();
        placements = AdsInitializer::instance();
        ASSERT_NE(admob, nullptr);
        ASSERT_NE(placements, nullptr);
        wf::Prefs::setInt("ToatlEarning", 350);
    }
    // The time scale is static and would carry over into the next test.
    void TearDown() override {
        resetNetworks();
        wf::Time::setTimeScale(1);
    }
    // Changing settings alone has no effect on the networks; each change needs this call.
    void apply() {
        UnitAdNetwork::instance().setSettings(settings);
        PlacementAdNetwork::instance().setSettings(settings);
    }
    // Until both networks are idle and everything they handed over has run on the main thread.
    void settle() {
        // One pass is not enough: an answer run during a frame can start another load, as a
        // closing advert does. Each round therefore waits for the workers first and then checks
        // the queue, running a frame if something is left. The limit of 20 turns an endless chain
        // of requests into a failure instead of a hang.
        for (int i = 0; i < 20; ++i) {
            UnitAdNetwork::instance().waitForWorkers();
            PlacementAdNetwork::instance().waitForWorkers();
            if (MainThreadQueue::global().pending() == 0) return;
            h.frames(1);
        }
        // FAIL returns from this helper only; the calling test goes on.
        FAIL() << "the networks never went quiet";
    }
    int coins() { return wf::Prefs::getInt("ToatlEarning"); }
    int count(const std::string& line) { return h.log().count(line); }

    wf::test::SceneHarness h;
    AdSettings settings;
    AdMob* admob = nullptr;
    AdsInitializer* placements = nullptr;
};

TEST_F(AdAdaptersTest, StartingLoadsBothPlacements) {
    EXPECT_TRUE(h.log().contains("Ads initialization complete."));
    // Once or twice: a network that reports itself initialised before the adapter's first
    // frame is told so again then.
    EXPECT_GE(count("Ad loaded: Interstitial_Android"), 1);
    EXPECT_GE(count("Ad loaded: Rewarded_Android"), 1);
    EXPECT_EQ(admob->_rewardedId, "test/rewarded") << "ad units come from the settings";
    EXPECT_EQ(placements->_gameId, "whiskerfield-android");
}

TEST_F(AdAdaptersTest, ARefusedStartIsLoggedAndNotRetried) {
    // SetUp has already initialised the network, so it is reset to make the refusal apply to a
    // fresh start.
    resetNetworks();
    h.log().clear();
    settings.initialises = false;
    apply();
    placements->InitializeAds();
    settle();
    EXPECT_TRUE(
        h.log().contains("Ads initialization failed: INTERNAL_ERROR - initialisation refused"));
    EXPECT_EQ(count("Ads initialization complete."), 0);
    // Gives a retry time to happen; the network must still be uninitialised afterwards.
    h.seconds(2);
    EXPECT_FALSE(PlacementAdNetwork::instance().isInitialized());
}

TEST_F(AdAdaptersTest, EachKindLoadsOrLogsWhyNot) {
    using Slot = std::shared_ptr<wf::adsdk::FullScreenAd>;
    // One row per advert kind. slot returns a reference to the adapter's own pointer, so it is
    // read after the load and shows whatever the load left there.
    struct Case {
        void (*load)(AdMob&);
        const char* loading;
        const char* loaded;
        const char* failed;
        Slot& (*slot)(AdMob&);
    } cases[] = {
        {[](AdMob& a) { a.LoadInterstitialAd(); }, "Loading the interstitial ad.",
         "Interstitial ad loaded with response : ",
         "interstitial ad failed to load an ad with error : ",
         [](AdMob& a) -> Slot& { return a._interstitialAd; }},
        {[](AdMob& a) { a.LoadRewardedAd(); }, "Loading the rewarded ad.",
         "Rewarded ad loaded with response : ", "Rewarded ad failed to load an ad with error : ",
         [](AdMob& a) -> Slot& { return a._rewardedAd; }},
        {[](AdMob& a) { a.LoadAppOpenAd(); }, "Loading the app open ad.",
         "App open ad loaded with response : ", "app open ad failed to load an ad with error : ",
         [](AdMob& a) -> Slot& { return a.appOpenAd; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loading);
        // The successful load comes first on purpose: the failing one then starts with an advert
        // in the slot, and the null check below proves that the old advert is dropped, not kept.
        for (bool fill : {true, false}) {
            settings.fill = fill;
            apply();
            h.log().clear();
            c.load(*admob);
            settle();
            EXPECT_EQ(count(c.loading), 1);
            const auto& lines = h.log().lines();
            // The outcome has to be the last line logged, so anything written after it fails the
            // test.
            const wf::LogLine& last = lines.back();
            if (fill) {
                EXPECT_EQ(last.level, wf::LogLevel::Info);
                // rfind with position 0 matches only at the start, which makes this a prefix test;
                // the network's response text follows the prefix and is not compared.
                EXPECT_EQ(last.text.rfind(c.loaded, 0), 0u) << last.text;
                ASSERT_NE(c.slot(*admob), nullptr);
                EXPECT_TRUE(c.slot(*admob)->canShowAd());
            } else {
                EXPECT_EQ(last.level, wf::LogLevel::Error);
                EXPECT_EQ(last.text,
                          std::string(c.failed) +
                              "Code: 3, No fill: the network has no advert for this request");
                EXPECT_EQ(c.slot(*admob), nullptr);
                h.seconds(1);
                EXPECT_EQ(count(c.loading), 1) << "a failed load is not retried";
            }
        }
    }
}

TEST_F(AdAdaptersTest, AnInterstitialAskedBeforeAnyLoadGoesToThePlacementNetwork) {
    h.log().clear();
    // SetUp loads the placement network's adverts but no interstitial of the primary one, so this
    // call has to fall back.
    admob->ShowIntersitialAd();
    EXPECT_THAT(h.log(), HasLine(wf::LogLevel::Error, "Interstitial ad is not ready yet."));
    settle();
    EXPECT_TRUE(h.log().contains("Ad show started: Interstitial_Android"));
    EXPECT_TRUE(h.log().contains("Ad show completed: Interstitial_Android COMPLETED"));
    EXPECT_EQ(coins(), 350) << "an interstitial watched to the end pays nothing";
    EXPECT_FALSE(h.log().contains("rewared Player"));
    // The log was cleared after the first loads, so these single lines come from the reload that
    // follows the show.
    EXPECT_EQ(count("Ad loaded: Interstitial_Android"), 1);
    EXPECT_EQ(count("Ad loaded: Rewarded_Android"), 1) << "both placements are loaded again";

    // Once one is loaded the primary network shows its own.
    admob->LoadInterstitialAd();
    settle();
    // Cleared after the explicit load, so the loading line expected below can only come from the
    // reload after the close.
    h.log().clear();
    admob->ShowIntersitialAd();
    settle();
    EXPECT_TRUE(h.log().contains("Showing interstitial ad."));
    EXPECT_FALSE(h.log().contains("Ad show started: Interstitial_Android"));
    for (const char* line : {"Interstitial ad opening.", "Interstitial ad recorded an impression.",
                             "Interstitial ad closed.", "Loading the interstitial ad."})
        EXPECT_TRUE(h.log().contains(line)) << line;
    EXPECT_EQ(coins(), 350);
    ASSERT_NE(admob->_interstitialAd, nullptr);
    EXPECT_TRUE(admob->_interstitialAd->canShowAd()) << "a fresh one is loaded after the close";
}

// The primary network's rewarded video, by how it ends.
TEST_F(AdAdaptersTest, ARewardedVideoPaysOnlyWhenWatchedAndIsReplacedAfterItCloses) {
    // On the results screen a watched video doubles 350 to 700. A skipped one closes without
    // paying but is still replaced; a failed one never closes, so no reload follows.
    struct Case {
        Outcome outcome;
        int coins;
        bool reloads;
    } cases[] = {{Outcome::Completed, 700, true},
                 {Outcome::Skipped, 350, true},
                 {Outcome::Failed, 350, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        settings.showOutcome = c.outcome;
        apply();
        admob->LoadRewardedAd();
        settle();
        // This shared pointer keeps the old advert alive after the adapter lets go of it, so its
        // destroyed state can still be read.
        auto shown = admob->_rewardedAd;
        ASSERT_NE(shown, nullptr);
        // Each case starts from the same balance, or the 700 of the first would carry into the
        // second.
        wf::Prefs::setInt("ToatlEarning", 350);
        h.log().clear();
        admob->ShowRewardedAd();
        settle();
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(h.log().contains("Rewarded ad rewarded the user. Type: coins, amount: 10."),
                  c.outcome == Outcome::Completed);
        EXPECT_EQ(h.log().contains("Rewarded ad closed."), c.reloads);
        EXPECT_EQ(count("Loading the rewarded ad."), c.reloads ? 1 : 0);
        if (c.reloads) {
            EXPECT_TRUE(shown->destroyed()) << "the old advert is destroyed before the new load";
            ASSERT_NE(admob->_rewardedAd, nullptr);
            // A different object proves a new load, not the old advert shown again.
            EXPECT_NE(admob->_rewardedAd, shown);
        } else {
            EXPECT_THAT(h.log(),
                        HasLine(wf::LogLevel::Error,
                                "Rewarded ad failed to show with error: The video did not play"));
        }
    }
    wf::Prefs::setInt("ToatlEarning", 350);
    // The failed case left the slot as it was, so it is emptied here to test a show with nothing
    // loaded.
    admob->_rewardedAd.reset();
    admob->ShowRewardedAd();  // nothing loaded: nothing happens
    settle();
    EXPECT_EQ(coins(), 350);
}

// The placement network's show completions: only a completed "Rewarded_Android" pays, and
// every completion loads both placements again.
TEST_F(AdAdaptersTest, PlacementShowsPayByPlacementAndStateAndAlwaysReload) {
    // The rows vary one condition at a time: a rewarded placement that ends skipped or unknown
    // pays nothing, and neither does a completed interstitial. Only the first row doubles 350 to
    // 700.
    struct Case {
        void (*show)(AdsInitializer&);
        Outcome outcome;
        const char* completed;
        int coins;
    } cases[] = {
        {[](AdsInitializer& a) { a.ShowRewarde(); }, Outcome::Completed,
         "Ad show completed: Rewarded_Android COMPLETED", 700},
        {[](AdsInitializer& a) { a.ShowRewarde(); }, Outcome::Skipped,
         "Ad show completed: Rewarded_Android SKIPPED", 350},
        {[](AdsInitializer& a) { a.ShowRewarde(); }, Outcome::Unknown,
         "Ad show completed: Rewarded_Android UNKNOWN", 350},
        {[](AdsInitializer& a) { a.ShowIntersitial(); }, Outcome::Completed,
         "Ad show completed: Interstitial_Android COMPLETED", 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.completed);
        settings.showOutcome = c.outcome;
        apply();
        wf::Prefs::setInt("ToatlEarning", 350);
        h.log().clear();
        c.show(*placements);
        settle();
        EXPECT_TRUE(h.log().contains(c.completed));
        EXPECT_EQ(coins(), c.coins);
        // The reward line must appear exactly when the balance changed.
        EXPECT_EQ(h.log().contains("rewared Player"), c.coins != 350);
        // One line for each placement means one reload per show, whichever of the two was shown
        // and however it ended.
        EXPECT_EQ(count("Ad loaded: Interstitial_Android"), 1);
        EXPECT_EQ(count("Ad loaded: Rewarded_Android"), 1);
    }
}

TEST_F(AdAdaptersTest, AFailedPlacementLoadIsLoggedAndNotRetried) {
    settings.fill = false;
    apply();
    h.log().clear();
    placements->LoadRewardedAd();
    settle();
    EXPECT_TRUE(h.log().contains(
        "Error showing Ad Unit Rewarded_Android: NO_FILL - no advert to fill the placement"));
    h.seconds(1);
    // The failure is the only line: neither a retry nor any other message follows within a second.
    EXPECT_EQ(h.log().lines().size(), 1u);
}

TEST_F(AdAdaptersTest, AppOpenAdvertsComeAfterTheirDelayAndAreReplaced) {
    h.log().clear();
    admob->ShowAppOpenAd();
    EXPECT_THAT(h.log(), HasLine(wf::LogLevel::Error, "App open ad is not ready yet."));

    admob->LoadAppOpenAd();
    settle();
    ASSERT_NE(admob->appOpenAd, nullptr);
    EXPECT_EQ(admob->appOpenAd->orientation(), wf::adsdk::ScreenOrientation::LandscapeRight);
    // Held so that the old advert can be checked after the adapter has replaced it.
    auto shown = admob->appOpenAd;
    h.log().clear();
    admob->ShowAppOpenAdWithDelay();
    // Bounds the delay from both sides: nothing after 0.1 seconds, shown by 0.25 in total.
    h.seconds(0.1f);
    EXPECT_FALSE(h.log().contains("Showing app open ad."));
    h.seconds(0.15f);
    EXPECT_TRUE(h.log().contains("Showing app open ad."));
    settle();
    for (const char* line : {"App open ad full screen content opened.",
                             "App open ad recorded an impression.", "App open ad paid 12000 USD.",
                             "App open ad full screen content closed.", "Loading the app open ad."})
        EXPECT_TRUE(h.log().contains(line)) << line;
    EXPECT_TRUE(shown->destroyed());
    ASSERT_NE(admob->appOpenAd, nullptr);
    EXPECT_TRUE(admob->appOpenAd->canShowAd());

    // Another app in front, then the game again, as the window reports its focus: the notifier
    // hears it, but no adapter listens, so no advert interrupts a player coming back.
    h.log().clear();
    std::vector<wf::adsdk::AppState> heard;
    // Only its address is used, as the key for subscribing and unsubscribing.
    int listener = 0;
    wf::adsdk::AppStateNotifier::global().subscribe(
        &listener, [&heard](wf::adsdk::AppState state) { heard.push_back(state); });
    std::string error;
    // Three focus events give two states, since the second gain changes nothing.
    h.engine().service<wf::Input>().setScript(
        wf::ScriptedInput::parse("0 focus-lost\n0 focus-gained\n0 focus-gained\n", "f", error));
    h.frames(1);
    settle();
    // Must come before the test ends: the callback refers to the local vector, and the notifier
    // outlives it.
    wf::adsdk::AppStateNotifier::global().unsubscribe(&listener);
    EXPECT_EQ(heard, (std::vector<wf::adsdk::AppState>{wf::adsdk::AppState::Background,
                                                       wf::adsdk::AppState::Foreground}))
        << "focus kept is no new state";
    EXPECT_EQ(count("App State changed to : Foreground"), 0);
    EXPECT_EQ(count("Showing app open ad."), 0);
    EXPECT_FALSE(wf::adsdk::AppStateNotifier::global().subscribed(admob));

    // Called by itself, the handler shows the loaded advert on coming back.
    admob->OnAppStateChanged(wf::adsdk::AppState::Foreground);
    EXPECT_TRUE(h.log().contains("App State changed to : Foreground"));
    EXPECT_EQ(count("Showing app open ad."), 1);
    admob->OnAppStateChanged(wf::adsdk::AppState::Background);
    EXPECT_TRUE(h.log().contains("App State changed to : Background"));
    // Still 1: going to the background is logged but shows no advert.
    EXPECT_EQ(count("Showing app open ad."), 1);
}

TEST_F(AdAdaptersTest, TheBannerComesBackEverySecondAfterAShowTookItDown) {
    auto& network = PlacementAdNetwork::instance();
    placements->LoadBannerAd();
    settle();
    EXPECT_TRUE(network.bannerShown());
    placements->LoadBannerAd();  // asked again: still one repeating routine
    settle();

    placements->ShowRewarde();
    settle();
    EXPECT_FALSE(network.bannerShown()) << "a show's start takes the banner down";
    // Slightly more than the one-second period, so one repeat is due within it.
    h.seconds(1.05f);
    EXPECT_TRUE(network.bannerShown());

    // With the network refusing, asking for a banner shows none.
    resetNetworks();
    settings.initialises = false;
    apply();
    placements->LoadBannerAd();
    settle();
    h.seconds(1.05f);
    EXPECT_FALSE(network.bannerShown());
}

TEST_F(AdAdaptersTest, TheFirstBannerOfThePrimaryNetworkIsReplacedByANewRequest) {
    admob->RequestBanner();
    settle();
    // Keeps the first banner reachable, so the test can see that it was hidden and not just
    // dropped.
    auto first = admob->_bannerView;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->visible());
    admob->RequestBanner();
    settle();
    EXPECT_FALSE(first->visible());
    EXPECT_TRUE(admob->_bannerView->visible());
}

// Networks that misbehave: the game keeps running, nothing pays twice or without a video.
TEST_F(AdAdaptersTest, ANetworkThatAnswersTwicePaysOncePerVideo) {
    // Applies to both networks and to every kind of answer, so loads and closes are repeated as
    // well as rewards.
    settings.answers = AdSettings::Answers::Twice;
    apply();
    admob->LoadRewardedAd();
    settle();
    h.log().clear();
    // One doubling gives 20 and a repeated one would give 40, so the balance exposes a second
    // payment. The placement network's video then doubles 20 to 40.
    wf::Prefs::setInt("ToatlEarning", 10);
    admob->ShowRewardedAd();
    settle();
    EXPECT_EQ(coins(), 20);
    EXPECT_EQ(count("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);
    EXPECT_EQ(count("Loading the rewarded ad."), 1) << "a second close starts no second load";

    h.log().clear();
    placements->ShowRewarde();
    settle();
    EXPECT_EQ(coins(), 40);
    EXPECT_EQ(count("rewared Player"), 1);
}

TEST_F(AdAdaptersTest, ANetworkThatNeverAnswersLeavesTheGameRunning) {
    // Loaded while the network still answers, so the show below has an advert and it is the show
    // that goes unanswered.
    admob->LoadRewardedAd();
    settle();
    settings.answers = AdSettings::Answers::Never;
    apply();
    admob->ShowRewardedAd();
    placements->ShowRewarde();
    admob->ShowIntersitialAd();
    // Returns although no answer arrives: it waits for idle workers and an empty queue, not for a
    // result.
    settle();
    h.seconds(2);
    EXPECT_EQ(coins(), 350);
    // Changing the scene proves that the main loop is not stuck behind the open requests.
    h.engine().scenes().loadScene("MainMenu");
    h.frames(2);
    EXPECT_EQ(h.sceneName(), "MainMenu");
}

TEST_F(AdAdaptersTest, ANetworkThatFailsEveryLoadPaysNothing) {
    // SetUp left both placements loaded; without the reset the shows below would succeed. The
    // network is then initialised again, so the shows fail for want of an advert and not for want
    // of a start.
    resetNetworks();
    settings.fill = false;
    apply();
    placements->InitializeAds();
    admob->LoadRewardedAd();
    admob->LoadInterstitialAd();
    settle();
    h.log().clear();
    admob->ShowRewardedAd();
    // With no interstitial of its own, the primary adapter passes this on, which is why the
    // placement network's failure line is expected for it.
    admob->ShowIntersitialAd();
    placements->ShowRewarde();
    settle();
    EXPECT_EQ(coins(), 350);
    EXPECT_TRUE(h.log().contains(
        "Ad show failed: Interstitial_Android: NOT_READY - no advert is loaded for the placement"));
    EXPECT_TRUE(h.log().contains(
        "Ad show failed: Rewarded_Android: NOT_READY - no advert is loaded for the placement"));
}

// A copy of the adapters in a scene relays its buttons; answers to them arrive after the scene
// ended, reach the adapters that live on and pay for the screen the videos were watched on.
TEST_F(AdAdaptersTest, AnswersAfterTheirSceneEndedReachTheSurvivingAdapters) {
    h.addScene("StartScene", [](wf::Scene& s) {
        auto& copy = s.createObject("Adverts");
        copy.addComponent<AdMob>();
        copy.addComponent<AdsInitializer>();
    });
    ASSERT_TRUE(h.load("StartScene"));
    h.frames(1);
    auto* relayUnit = h.get<AdMob>("Adverts");
    auto* relayPlacement = h.get<AdsInitializer>("Adverts");
    ASSERT_TRUE(relayUnit->relays());
    ASSERT_TRUE(relayPlacement->relays());
    // The copy in the scene has not taken over as the instance.
    EXPECT_EQ(AdMob::instance(), admob);

    admob->LoadRewardedAd();
    settle();
    // Keeps the answers on their way long enough for the scene to change first; the load above was
    // settled without the delay.
    settings.delayMs = 30;
    apply();
    relayUnit->ShowRewardedAd();
    relayPlacement->ShowRewarde();
    h.engine().scenes().loadScene("GameOver");
    h.frames(1);
    ASSERT_EQ(h.sceneName(), "GameOver");
    // The relaying copies are gone with their scene, so only the surviving adapters can receive
    // the answers.
    ASSERT_EQ(h.object("Adverts"), nullptr);
    settle();
    // 350 + 200 + 200 = 750. Paying for the screen now showing would have doubled twice, 350 to
    // 700 to 1400.
    EXPECT_EQ(coins(), 750) << "200 each for the start screen, not the results screen's doubling";
    EXPECT_TRUE(h.log().contains("Rewarded ad closed."));
    EXPECT_NE(admob->_rewardedAd, nullptr);
}

// In a window the player ends the advert: closing it before its countdown is a skip.
TEST_F(AdAdaptersTest, OnScreenAdvertsCompleteOnlyWhenWatchedToTheEnd) {
    auto& display = wf::adsdk::AdDisplay::global();
    // With a display attached, an advert stays up until it is closed instead of ending by itself.
    display.setAttached(true);
    settings.adSeconds = 5;
    apply();
    // Against a five-second advert, closing after 2 seconds is a skip and leaves 350; closing
    // after the full 5 pays and gives 700.
    struct Case {
        float watched;
        int coins;
    } cases[] = {{2, 350}, {5, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        wf::Prefs::setInt("ToatlEarning", 350);
        placements->ShowRewarde();
        settle();
        // settle() returns with the advert still up, because the network has nothing to report
        // until the close.
        ASSERT_TRUE(display.showing());
        display.tick(c.watched);
        display.close();
        settle();
        EXPECT_EQ(coins(), c.coins);

        // The same steps for the primary network, with the balance set back so that the first
        // payment is not counted again.
        admob->LoadRewardedAd();
        settle();
        wf::Prefs::setInt("ToatlEarning", 350);
        admob->ShowRewardedAd();
        settle();
        ASSERT_TRUE(display.showing());
        display.tick(c.watched);
        display.close();
        settle();
        EXPECT_EQ(coins(), c.coins);
    }
}

}  // namespace

namespace {

// Many requests in flight at once: their answers come from as many worker threads while the
// main loop runs frames, and each completed video pays exactly once on the main thread.
TEST_F(AdAdaptersTest, AnswersFromManyThreadsWhileTheGameRunsPayOncePerVideo) {
    // The fight screen pays a flat 50, so the total can be checked by multiplying. Doubling would
    // not do: from a balance of 0 it stays 0.
    h.engine().scenes().loadScene("Gameplayfighting");
    h.frames(1);
    wf::Prefs::setInt("ToatlEarning", 0);
    settings.delayMs = 2;
    apply();
    h.log().clear();
    // Nothing is settled between rounds, so loads, shows and answers of different rounds overlap.
    // Some shows may find no advert ready.
    for (int round = 0; round < 40; ++round) {
        admob->LoadRewardedAd();
        admob->LoadInterstitialAd();
        placements->ShowRewarde();
        admob->ShowRewardedAd();
        admob->ShowIntersitialAd();
        placements->LoadBannerAd();
        h.frames(1);
    }
    settle();
    // How many videos pay depends on thread timing, so the number is taken from the reward lines
    // of both networks. With 30 such lines the balance must be 1500; a lost or doubled payment
    // breaks the match.
    int paid =
        count("rewared Player") + count("Rewarded ad rewarded the user. Type: coins, amount: 10.");
    // Without this, a run in which nothing paid would pass as 0 = 50 * 0.
    EXPECT_GT(paid, 0);
    EXPECT_EQ(coins(), 50 * paid);
}

}  // namespace
