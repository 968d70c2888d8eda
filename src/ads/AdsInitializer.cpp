/*
 * Drives the placement network: it initializes it, keeps an interstitial and a rewarded video
 * loading, shows them and pays for watched videos. The first adapter to awake becomes the shared
 * one, and later copies pass their calls to it through target(). Successful initialization loads
 * both placements, and each completed show loads them again. Network callbacks are posted to the
 * main thread, where a flag kept per show lets only the first ending count. The banner runs apart
 * from this: once loaded it is shown again every second by a single endless routine.
 */
#include "ads/AdsInitializer.h"

#include <memory>

#include "ads/RewardRule.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/application/Application.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"

using wf::adsdk::PlacementAdNetwork;

namespace {

// A Ref, so that a destroyed adapter reads as null in instance() and in jobs still waiting in the
// queue.
wf::Ref<AdsInitializer>& primary() {
    static wf::Ref<AdsInitializer> ref;
    return ref;
}

PlacementAdNetwork& network() {
    return PlacementAdNetwork::instance();
}

// The network calls its listeners on its worker threads: this runs `fn` with the adapter on the
// main thread instead, if the adapter still exists by then. Any thread.
template <class F>
void onMainThread(const wf::Ref<AdsInitializer>& ref, F fn) {
    wf::adsdk::MainThreadQueue::global().post([ref, fn = std::move(fn)]() mutable {
        if (AdsInitializer* a = ref.get()) fn(*a);
    });
}

}  // namespace

void AdsInitializer::describe(wf::TypeBuilder<AdsInitializer>& t) {
    t.field("_androidGameId", &AdsInitializer::_androidGameId)
        .field("_iOSGameId", &AdsInitializer::_iOSGameId)
        .field("_testMode", &AdsInitializer::_testMode)
        .op("InitializeAds", &AdsInitializer::InitializeAds)
        .op("LoadInerstitialAd", &AdsInitializer::LoadInerstitialAd)
        .op("LoadRewardedAd", &AdsInitializer::LoadRewardedAd)
        .op("ShowIntersitial", &AdsInitializer::ShowIntersitial)
        .op("ShowRewarde", &AdsInitializer::ShowRewarde)
        .op("LoadBannerAd", &AdsInitializer::LoadBannerAd)
        .op("ShowBannerAd", &AdsInitializer::ShowBannerAd);
}

AdsInitializer* AdsInitializer::instance() {
    return primary().get();
}

// Null for a relay whose adapter is gone; the public operations then do nothing, except
// showRewardedThen, which still answers its caller.
AdsInitializer* AdsInitializer::target() {
    return relay_ ? instance() : this;
}

void AdsInitializer::awake() {
    if (AdsInitializer* first = instance(); first && first != this) {
        // A copy in a later scene: it stays with its scene and relays its buttons.
        relay_ = true;
        return;
    }
    // Set before InitializeAds so that later copies find this adapter and do not initialize the
    // network a second time from their own awake.
    primary() = wf::Ref<AdsInitializer>(this);
    wf::Engine::current().scenes().dontDestroyOnLoad(gameObject());
    InitializeAds();
}

void AdsInitializer::start() {
    if (relay_) return;
    // Covers a network that is already up when the scene starts, so the first loads do not depend
    // on the initialization callback alone.
    if (network().isInitialized()) OnInitializationComplete();
}

// The ids are settled in order: an id set on the component beats the settings' id for that
// platform, the platform then picks one of the two, and a non-empty gameId in the settings
// overrides the pick.
void AdsInitializer::InitializeAds() {
    AdsInitializer* self = target();
    if (!self) return;
    wf::adsdk::AdSettings s = network().settings();
    if (self->_androidGameId.empty()) self->_androidGameId = s.androidGameId;
    if (self->_iOSGameId.empty()) self->_iOSGameId = s.iosGameId;
    // Every platform other than IPhonePlayer takes the Android id.
    self->_gameId = wf::Application::platform() == wf::RuntimePlatform::IPhonePlayer
                        ? self->_iOSGameId
                        : self->_androidGameId;
    // A game id in the settings names this build's own.
    if (!s.gameId.empty()) self->_gameId = s.gameId;
    // The listeners hold a Ref rather than `this`, since the network may answer after the adapter
    // has been destroyed.
    wf::Ref<AdsInitializer> ref(self);
    network().initialize(
        self->_gameId, self->_testMode,
        {[ref] { onMainThread(ref, [](AdsInitializer& a) { a.OnInitializationComplete(); }); },
         [ref](wf::adsdk::InitializationError e, const std::string& message) {
             onMainThread(
                 ref, [e, message](AdsInitializer& a) { a.OnInitializationFailed(e, message); });
         }});
}

// Also called directly by start, so it may run more than once; each run requests both placements
// again.
void AdsInitializer::OnInitializationComplete() {
    wf::Log::info("Ads initialization complete.");
    LoadInerstitialAd();
    LoadRewardedAd();
}

void AdsInitializer::OnInitializationFailed(wf::adsdk::InitializationError error,
                                            const std::string& message) {
    wf::Log::info(std::string("Ads initialization failed: ") + wf::adsdk::toString(error) + " - " +
                  message);
}

// Expects `this` to be the shared adapter. The listeners copy the placement and message strings
// into the posted job, because the references they receive need not outlive the callback.
void AdsInitializer::load(const char* placement) {
    wf::Ref<AdsInitializer> ref(this);
    network().load(placement,
                   {[ref](const std::string& p) {
                        onMainThread(ref, [p](AdsInitializer& a) { a.onAdLoaded(p); });
                    },
                    [ref](const std::string& p, wf::adsdk::LoadError e, const std::string& m) {
                        onMainThread(ref,
                                     [p, e, m](AdsInitializer& a) { a.onAdFailedToLoad(p, e, m); });
                    }});
}

void AdsInitializer::LoadInerstitialAd() {
    if (AdsInitializer* self = target()) self->load(kInterstitial);
}

void AdsInitializer::LoadRewardedAd() {
    if (AdsInitializer* self = target()) self->load(kRewarded);
}

void AdsInitializer::onAdLoaded(const std::string& placement) {
    wf::Log::info("Ad loaded: " + placement);
}

void AdsInitializer::onAdFailedToLoad(const std::string& placement, wf::adsdk::LoadError error,
                                      const std::string& message) {
    wf::Log::info("Error showing Ad Unit " + placement + ": " + wf::adsdk::toString(error) + " - " +
                  message);
}

// Shows one placement and reports its end through `ended`, which may be empty. The value is true
// only for a show watched to completion; a skipped or failed one gives false.
void AdsInitializer::show(const char* placement, std::function<void(bool watched)> ended) {
    wf::Ref<AdsInitializer> ref(this);
    // Main thread only: a network that answers twice still ends each show once.
    auto over = std::make_shared<bool>(false);
    // A video pays for the screen it was watched on, even if its end comes after a scene
    // change.
    std::string scene = wf::Engine::current().scenes().activeSceneName();
    // The four listeners share `over` through a shared pointer, so the flag outlives this
    // function. It is read and written only in main-thread jobs and therefore needs no lock.
    wf::adsdk::ShowListener l;
    l.onStart = [ref, over](const std::string& p) {
        onMainThread(ref, [over, p](AdsInitializer& a) {
            // A start reported after the end is ignored; it would otherwise hide the banner with
            // no advert on screen.
            if (!*over) a.onShowStart(p);
        });
    };
    l.onClick = [ref, over](const std::string& p) {
        onMainThread(ref, [over, p](AdsInitializer& a) {
            if (!*over) a.onShowClick(p);
        });
    };
    // The end of a show reaches `ended` even if the adapter were gone.
    l.onComplete = [ref, over, ended, scene](const std::string& p,
                                             wf::adsdk::ShowCompletionState s) {
        // Posted straight to the queue, because onMainThread would drop the whole job, `ended`
        // included, if the adapter were gone.
        wf::adsdk::MainThreadQueue::global().post([ref, over, ended, scene, p, s] {
            if (*over) return;
            *over = true;
            // The reward is applied before `ended` runs, so the caller's code already sees its
            // effect. If the adapter is gone no reward is applied, yet `ended` still reports the
            // outcome.
            if (AdsInitializer* a = ref.get()) a->completeShow(p, s, scene);
            if (ended) ended(s == wf::adsdk::ShowCompletionState::Completed);
        });
    };
    l.onFailure = [ref, over, ended](const std::string& p, wf::adsdk::ShowError e,
                                     const std::string& m) {
        // Uses the same flag as completion: if the network reports both for one show, whichever
        // job runs first decides and the other returns.
        wf::adsdk::MainThreadQueue::global().post([ref, over, ended, p, e, m] {
            if (*over) return;
            *over = true;
            if (AdsInitializer* a = ref.get()) a->onShowFailure(p, e, m);
            if (ended) ended(false);
        });
    };
    network().show(placement, std::move(l));
}

void AdsInitializer::ShowIntersitial() {
    if (AdsInitializer* self = target()) self->show(kInterstitial);
}

void AdsInitializer::ShowRewarde() {
    if (AdsInitializer* self = target()) self->show(kRewarded);
}

// With no adapter to ask, `ended(false)` runs at once, inside this call. Callers must be ready for
// the answer before the function returns, as well as for one much later.
void AdsInitializer::showRewardedThen(std::function<void(bool watched)> ended) {
    if (AdsInitializer* self = target())
        self->show(kRewarded, std::move(ended));
    else if (ended)
        ended(false);
}

void AdsInitializer::onShowFailure(const std::string& placement, wf::adsdk::ShowError error,
                                   const std::string& message) {
    wf::Log::info("Ad show failed: " + placement + ": " + wf::adsdk::toString(error) + " - " +
                  message);
}

void AdsInitializer::onShowStart(const std::string& placement) {
    wf::Log::info("Ad show started: " + placement);
    // Keeps the banner from sharing the screen with a full-screen advert; repeatShowBanner brings
    // it back if its routine is running.
    network().hideBanner();
}

void AdsInitializer::onShowClick(const std::string& placement) {
    wf::Log::info("Ad clicked: " + placement);
}

// Uses the scene active now. Shows begun through show() go to completeShow directly, with the
// scene remembered from their start.
void AdsInitializer::onShowComplete(const std::string& placement,
                                    wf::adsdk::ShowCompletionState state) {
    completeShow(placement, state, wf::Engine::current().scenes().activeSceneName());
}

void AdsInitializer::completeShow(const std::string& placement,
                                  wf::adsdk::ShowCompletionState state, const std::string& scene) {
    wf::Log::info("Ad show completed: " + placement + " " + wf::adsdk::toString(state));
    // Both tests are needed: interstitials complete as well but pay nothing, and a rewarded video
    // that was skipped ends here without being Completed.
    if (placement == kRewarded && state == wf::adsdk::ShowCompletionState::Completed) {
        RewardRule::apply(scene);
        wf::Log::info("rewared Player");
    }
    // Both placements are requested again whichever one was shown, and whether or not it was
    // watched to the end.
    LoadInerstitialAd();
    LoadRewardedAd();
}

void AdsInitializer::LoadBannerAd() {
    AdsInitializer* self = target();
    if (!self) return;
    // The position is set before the load is requested, so the banner is already placed when
    // OnBannerLoaded shows it.
    network().setBannerPosition(kBannerPosition);
    wf::Ref<AdsInitializer> ref(self);
    network().loadBanner(
        kBanner, {[ref] { onMainThread(ref, [](AdsInitializer& a) { a.OnBannerLoaded(); }); },
                  [ref](const std::string& m) {
                      onMainThread(ref, [m](AdsInitializer& a) { a.OnBannerError(m); });
                  }});
}

void AdsInitializer::OnBannerLoaded() {
    ShowBannerAd();
}

void AdsInitializer::OnBannerError(const std::string& /*message*/) {}

// Never returns by itself; it ends only when the routine is stopped from outside. It waits before
// showing because ShowBannerAd has already shown the banner once.
wf::Routine AdsInitializer::repeatShowBanner() {
    for (;;) {
        // Game time: while a full-screen advert holds the game the banner stays down, and it
        // is back within a second of the advert closing.
        co_await wf::waitSeconds(1.0f);
        network().showBanner(kBanner);
    }
}

// Shows the banner at once and then makes sure the repeating routine runs on the shared adapter.
// Without the running() test, each banner load or button press would add another endless loop.
void AdsInitializer::ShowBannerAd() {
    AdsInitializer* self = target();
    if (!self) return;
    network().showBanner(kBanner);
    // One repeating routine, however often the banner is asked for.
    if (!self->repeating_.running())
        self->repeating_ = self->startRoutine(self->repeatShowBanner());
}
