/*
 * Every load, show and button press goes through target(), so adverts and request numbers gather
 * in one adapter. A load empties the kind's slot, takes a new request number and asks the network;
 * the answer is posted back to the main thread, where onLoaded checks the number, fills the slot
 * and attaches the event handlers. Those handlers write to the log and, when an advert closes,
 * load its successor, so once the first load has succeeded each kind tends to refill itself.
 * Slots, pending numbers and reward counters have no locks, because callbacks touch them only
 * inside jobs posted through onMainThread.
 */
#include "ads/AdMob.h"

#include <sstream>
#include <utility>

#include "ads/AdsInitializer.h"
#include "ads/RewardRule.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/AppStateNotifier.h"
#include "platform/adsdk/BannerView.h"
#include "platform/adsdk/FullScreenAd.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/adsdk/UnitAdNetwork.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"

using wf::adsdk::AdError;
using wf::adsdk::AdKind;
using wf::adsdk::FullScreenAd;

namespace {

// Holds a Ref rather than a raw pointer, so instance() can report null once the adapter is gone.
// Being a function-local static, it is built on first use and does not depend on the
// initialization order of other globals.
wf::Ref<AdMob>& primary() {
    static wf::Ref<AdMob> ref;
    return ref;
}

// Runs `fn` on the main thread with the adapter, if it still exists by then. Any thread; the
// reference itself is made on the main thread, when the request goes out.
template <class F>
void onMainThread(const wf::Ref<AdMob>& ref, F fn) {
    // The job is mutable so that `fn` may move things out of its own captures, as load's callback
    // does with the advert. The existence test sits inside the job because the adapter may be
    // destroyed between posting and running.
    wf::adsdk::MainThreadQueue::global().post([ref, fn = std::move(fn)]() mutable {
        if (AdMob* a = ref.get()) fn(*a);
    });
}

// The result indexes pending_ and the message tables in onLoaded, which are laid out as
// interstitial, rewarded, app-open. A new or reordered AdKind needs all of them changed together.
int indexOf(AdKind kind) {
    return static_cast<int>(kind);
}

// Stream formatting drops trailing zeros: an amount of 10.0 is logged as 10, where std::to_string
// would give 10.000000.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

void AdMob::describe(wf::TypeBuilder<AdMob>& t) {
    t.field("_bannerId", &AdMob::_bannerId)
        .field("_interstitialId", &AdMob::_interstitialId)
        .field("_rewardedId", &AdMob::_rewardedId)
        .field("_adUnitId", &AdMob::_adUnitId)
        .op("RequestBanner", &AdMob::RequestBanner)
        .op("LoadInterstitialAd", &AdMob::LoadInterstitialAd)
        .op("ShowIntersitialAd", &AdMob::ShowIntersitialAd)
        .op("LoadRewardedAd", &AdMob::LoadRewardedAd)
        .op("ShowRewardedAd", &AdMob::ShowRewardedAd)
        .op("LoadAppOpenAd", &AdMob::LoadAppOpenAd)
        .op("ShowAppOpenAd", &AdMob::ShowAppOpenAd)
        .op("ShowAppOpenAdWithDelay", &AdMob::ShowAppOpenAdWithDelay);
}

AdMob* AdMob::instance() {
    return primary().get();
}

AdMob::~AdMob() = default;

// A relay can get null here, when the process's adapter no longer exists, so callers test the
// result before using it.
AdMob* AdMob::target() {
    return relay_ ? instance() : this;
}

void AdMob::awake() {
    if (AdMob* first = instance(); first && first != this) {
        // A copy in a later scene: it stays with its scene and relays its buttons.
        relay_ = true;
        return;
    }
    // Registered before anything else is set up, so that the awake of any later copy finds this
    // one and turns itself into a relay.
    primary() = wf::Ref<AdMob>(this);
    wf::Engine::current().scenes().dontDestroyOnLoad(gameObject());
    wf::adsdk::AdSettings s = wf::adsdk::AdSettings::current();
    // The settings fill only the ids left empty, so an id already set on the component wins over
    // the one in the settings.
    if (_bannerId.empty()) _bannerId = s.bannerId;
    if (_interstitialId.empty()) _interstitialId = s.interstitialId;
    if (_rewardedId.empty()) _rewardedId = s.rewardedId;
    if (_adUnitId.empty()) _adUnitId = s.appOpenId;
    keyword_ = s.keyword;
    // `OnAppStateChanged` is not subscribed to the application-state notifier: app-open adverts
    // come only from `ShowAppOpenAd` and `ShowAppOpenAdWithDelay`, never from the game regaining
    // focus.
    // Nothing waits on the answer.
    wf::adsdk::UnitAdNetwork::instance().initialize({});
}

void AdMob::start() {
    // The relay test matters: a copy that registered itself here would replace the adapter holding
    // the adverts, and instance() would then return an object whose target() is instance() again.
    if (!relay_) primary() = wf::Ref<AdMob>(this);
}

void AdMob::onDestroy() {
    // A relay leaves with its scene while the real adapter goes on. Loads and banner requests were
    // passed to that adapter, so the relay has no adverts to destroy.
    if (relay_) return;
    wf::adsdk::AppStateNotifier::global().unsubscribe(this);
    for (auto* ad : {&_interstitialAd, &_rewardedAd, &appOpenAd})
        if (*ad) (*ad)->destroy();
    if (_bannerView) _bannerView->destroy();
}

// Returns the slot itself, not a copy, so that load can empty it and onLoaded can fill it. AppOpen
// leaves the switch to reach the final return, which also gives the compiler a result on every
// path.
std::shared_ptr<FullScreenAd>& AdMob::slot(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return _interstitialAd;
        case AdKind::Rewarded:
            return _rewardedAd;
        case AdKind::AppOpen:
            break;
    }
    return appOpenAd;
}

void AdMob::RequestBanner() {
    AdMob* self = target();
    if (!self) return;
    // One banner at a time: a new request replaces the one on screen.
    if (self->_bannerView) self->_bannerView->destroy();
    self->_bannerView = std::make_shared<wf::adsdk::BannerView>(
        self->_bannerId, wf::adsdk::AdSize::banner(), kBannerPosition);
    self->_bannerView->loadAd({});
}

// Runs on the adapter that target() chose, never on a relay. The old advert is destroyed before
// the new one is requested, so between the request and a successful answer the slot is empty and
// the show methods find nothing ready.
void AdMob::load(AdKind kind) {
    std::shared_ptr<FullScreenAd>& current = slot(kind);
    if (current) {
        current->destroy();
        current.reset();
    }
    const std::string& unit = kind == AdKind::Interstitial ? _interstitialId
                              : kind == AdKind::Rewarded   ? _rewardedId
                                                           : _adUnitId;
    wf::adsdk::AdRequest request;
    // The settings keyword goes only with interstitial requests; rewarded and app-open requests
    // are sent without keywords.
    if (kind == AdKind::Interstitial && !keyword_.empty()) request.keywords.push_back(keyword_);
    // Numbers are shared by all kinds and start at 1, which leaves 0 in pending_ free to mean that
    // nothing is awaited.
    unsigned id = ++requests_;
    // Recorded before the network is asked, so that an answer finds its number however soon it
    // comes.
    pending_[indexOf(kind)] = id;
    wf::Ref<AdMob> self(this);
    wf::adsdk::UnitAdNetwork::instance().load(
        kind, unit, std::move(request),
        [self, kind, id](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            // The worker thread only packs the answer into a job; the comparison with pending_ and
            // the change of slot happen on the main thread.
            onMainThread(self, [kind, id, ad = std::move(ad), error](AdMob& a) mutable {
                a.onLoaded(kind, id, std::move(ad), error);
            });
        });
}

void AdMob::onLoaded(AdKind kind, unsigned request, std::shared_ptr<FullScreenAd> ad,
                     std::optional<AdError> error) {
    // For example, interstitial request 1 is followed by request 2 before any answer. Answer 1
    // finds 2 pending and its advert is destroyed; answer 2 matches and sets the entry to 0; a
    // repeat of answer 2 then finds 0 and is dropped too.
    if (pending_[indexOf(kind)] != request) {
        // A second answer, or one to a request a newer load replaced.
        if (ad) ad->destroy();
        return;
    }
    // Cleared before the result is looked at, so a failed answer also uses up its request.
    pending_[indexOf(kind)] = 0;
    static constexpr const char* kFailed[] = {"interstitial ad failed to load an ad with error : ",
                                              "Rewarded ad failed to load an ad with error : ",
                                              "app open ad failed to load an ad with error : "};
    static constexpr const char* kLoaded[] = {
        "Interstitial ad loaded with response : ", "Rewarded ad loaded with response : ",
        "App open ad loaded with response : "};
    // An error counts as failure even if an advert came with it. The slot was emptied by load and
    // stays empty until something calls for another load.
    if (!ad || error) {
        wf::Log::error(kFailed[indexOf(kind)] +
                       (error ? error->toString() : std::string("no advert came back")));
        return;
    }
    wf::Log::info(kLoaded[indexOf(kind)] + ad->responseInfo());
    // The slot is filled before the handlers are attached, because the close handler of
    // interstitial and rewarded adverts compares its advert with the slot.
    slot(kind) = ad;
    if (kind == AdKind::AppOpen)
        RegisterEventHandlers(ad);
    else
        registerFullScreenEvents(ad);
}

// Serves the interstitial and the rewarded advert, which differ only in log prefix and in which
// load follows a close. App-open adverts have their own handlers.
void AdMob::registerFullScreenEvents(const std::shared_ptr<FullScreenAd>& ad) {
    bool interstitial = ad->kind() == AdKind::Interstitial;
    std::string what = interstitial ? "Interstitial ad " : "Rewarded ad ";
    wf::Ref<AdMob> self(this);
    // Builds one handler per message. The finished line is copied into the handler, so nothing
    // refers to this function's locals when the network calls much later.
    auto say = [self, what](const char* rest) {
        return [self, line = what + rest] {
            onMainThread(self, [line](AdMob&) { wf::Log::info(line); });
        };
    };
    wf::adsdk::FullScreenAdEvents e;
    e.onAdFullScreenContentOpened = say("opening.");
    e.onAdImpressionRecorded = say("recorded an impression.");
    e.onAdClicked = say("recorded a click.");
    // The advert will hold these handlers; a shared pointer to the advert inside them would make
    // it keep itself alive.
    std::weak_ptr<FullScreenAd> weak = ad;
    e.onAdFullScreenContentClosed = [self, what, interstitial, weak] {
        onMainThread(self, [what, interstitial, weak](AdMob& a) {
            wf::Log::info(what + "closed.");
            // Only the advert still in its slot is replaced: a second close of the same
            // advert, or a late one of an older advert, would start a needless load.
            auto& current = a.slot(interstitial ? AdKind::Interstitial : AdKind::Rewarded);
            // The first close makes load empty the slot, so a repeat finds null here, or later a
            // different advert. The null test is needed on its own: an empty slot would compare
            // equal to a weak pointer whose advert has expired.
            if (!current || current != weak.lock()) return;
            if (interstitial)
                a.LoadInterstitialAd();
            else
                a.LoadRewardedAd();
        });
    };
    e.onAdFullScreenContentFailed = [self, what](const AdError& error) {
        onMainThread(self, [line = what + "failed to show with error: " + error.message](AdMob&) {
            wf::Log::error(line);
        });
    };
    ad->setEvents(std::move(e));
}

void AdMob::RegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad) {
    if (!ad) return;
    wf::Ref<AdMob> self(this);
    auto say = [self](std::string line) {
        return [self, line] { onMainThread(self, [line](AdMob&) { wf::Log::info(line); }); };
    };
    wf::adsdk::FullScreenAdEvents e;
    // The amount is logged in micros, unscaled: a value of 2500 with currency EUR gives "App open
    // ad paid 2500 EUR."
    e.onAdPaid = [self](const wf::adsdk::AdValue& v) {
        onMainThread(self, [line = "App open ad paid " + std::to_string(v.valueMicros) + " " +
                                   v.currencyCode + "."](AdMob&) { wf::Log::info(line); });
    };
    e.onAdImpressionRecorded = say("App open ad recorded an impression.");
    e.onAdClicked = say("App open ad was clicked.");
    e.onAdFullScreenContentOpened = say("App open ad full screen content opened.");
    e.onAdFullScreenContentClosed = [self] {
        onMainThread(self, [](AdMob& a) {
            wf::Log::info("App open ad full screen content closed.");
            a.LoadAppOpenAd();
        });
    };
    // A failed show asks for a fresh app-open advert just as a close does, so the one that could
    // not be shown is not offered again.
    e.onAdFullScreenContentFailed = [self](const AdError& error) {
        onMainThread(self, [line = "App open ad failed to open full screen content with error : " +
                                   error.toString()](AdMob& a) {
            wf::Log::error(line);
            a.LoadAppOpenAd();
        });
    };
    ad->setEvents(std::move(e));
}

void AdMob::LoadInterstitialAd() {
    AdMob* self = target();
    if (!self) return;
    wf::Log::info("Loading the interstitial ad.");
    self->load(AdKind::Interstitial);
}

void AdMob::LoadRewardedAd() {
    AdMob* self = target();
    if (!self) return;
    if (self->_rewardedAd) {
        self->_rewardedAd->destroy();
        self->_rewardedAd.reset();
    }
    wf::Log::info("Loading the rewarded ad.");
    self->load(AdKind::Rewarded);
}

void AdMob::LoadAppOpenAd() {
    AdMob* self = target();
    if (!self) return;
    if (self->appOpenAd) {
        self->appOpenAd->destroy();
        self->appOpenAd.reset();
    }
    wf::Log::info("Loading the app open ad.");
    self->load(AdKind::AppOpen);
}

// Tries this network's own interstitial first. If none can be shown the request passes to the
// placement network, and the not-ready line is logged whether or not that network had one.
void AdMob::ShowIntersitialAd() {
    AdMob* self = target();
    if (!self) return;
    if (self->_interstitialAd && self->_interstitialAd->canShowAd()) {
        wf::Log::info("Showing interstitial ad.");
        self->_interstitialAd->show();
        return;
    }
    // Nothing ready here: the placement network shows its interstitial instead.
    if (AdsInitializer* other = AdsInitializer::instance()) other->ShowIntersitial();
    wf::Log::error("Interstitial ad is not ready yet.");
}

void AdMob::ShowRewardedAd() {
    AdMob* self = target();
    if (!self || !self->_rewardedAd || !self->_rewardedAd->canShowAd()) return;
    // Each show gets its own number, which its reward callback carries along. The first reward of
    // show 1 passes 1 against a lastPaidShow_ of 0 and sets it to 1; a second one compares 1 with
    // 1 and returns.
    unsigned show = ++self->rewardedShows_;
    wf::Ref<AdMob> ref(self);
    // The video pays for the screen it was watched on, even if its answer comes after a
    // scene change.
    std::string scene = wf::Engine::current().scenes().activeSceneName();
    self->_rewardedAd->show([ref, show, scene](const wf::adsdk::Reward& reward) {
        onMainThread(ref, [show, scene, reward](AdMob& a) {
            // A network that reports one reward twice pays once.
            if (show <= a.lastPaidShow_) return;
            a.lastPaidShow_ = show;
            RewardRule::apply(scene);
            wf::Log::info("Rewarded ad rewarded the user. Type: " + reward.type +
                          ", amount: " + number(reward.amount) + ".");
        });
    });
}

void AdMob::ShowAppOpenAd() {
    AdMob* self = target();
    if (!self) return;
    if (self->appOpenAd && self->appOpenAd->canShowAd()) {
        wf::Log::info("Showing app open ad.");
        self->appOpenAd->show();
    } else {
        wf::Log::error("App open ad is not ready yet.");
    }
}

// Readiness is not checked before the wait: ShowAppOpenAd checks it afterwards, so an advert that
// arrives during the 0.2 seconds can still be shown.
wf::Routine AdMob::appOpenAfterDelay() {
    co_await wf::waitSeconds(0.2f);
    ShowAppOpenAd();
}

void AdMob::ShowAppOpenAdWithDelay() {
    AdMob* self = target();
    // The routine is started on the process's adapter, not on the relay whose button was pressed,
    // so it does not depend on that relay's scene staying loaded.
    if (self) self->startRoutine(self->appOpenAfterDelay());
}

void AdMob::OnAppStateChanged(wf::adsdk::AppState state) {
    AdMob* self = target();
    if (!self) return;
    wf::Log::info(std::string("App State changed to : ") + wf::adsdk::toString(state));
    if (state == wf::adsdk::AppState::Foreground) self->ShowAppOpenAd();
}
