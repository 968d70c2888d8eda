#pragma once
#include <memory>
#include <string>

#include "platform/adsdk/AdTypes.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf::adsdk {
class BannerView;
class FullScreenAd;
}  // namespace wf::adsdk

// The game's side of the ad-unit network: banner, interstitial, rewarded video and app-open
// adverts. The first one created lives for the whole process; a copy in a later scene hands
// every operation to it, so that any screen's buttons can reach it. The network calls back on
// its worker threads; everything it says is handed to the main thread before it is acted on.
class AdMob : public wf::Component {
public:
    // Ad-unit ids; an empty one is taken from the ad settings when the component is created.
    std::string _bannerId;
    std::string _interstitialId;
    std::string _rewardedId;
    std::string _adUnitId;  // the app-open advert

    std::shared_ptr<wf::adsdk::BannerView> _bannerView;
    std::shared_ptr<wf::adsdk::FullScreenAd> _interstitialAd;
    std::shared_ptr<wf::adsdk::FullScreenAd> _rewardedAd;
    std::shared_ptr<wf::adsdk::FullScreenAd> appOpenAd;

    // Where the banner goes: along the top in the middle, where no screen keeps a button (the
    // top left holds the home buttons of the menus).
    static constexpr wf::adsdk::AdPosition kBannerPosition = wf::adsdk::AdPosition::Top;

    // The adapter that lives for the process; null before one exists.
    static AdMob* instance();

    ~AdMob() override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    void RequestBanner();
    void LoadInterstitialAd();
    void ShowIntersitialAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    // Shows the app-open advert 0.2 seconds of game time later.
    void ShowAppOpenAdWithDelay();
    void RegisterEventHandlers(const std::shared_ptr<wf::adsdk::FullScreenAd>& ad);
    void OnAppStateChanged(wf::adsdk::AppState state);

    // Whether this copy hands its operations to the process's adapter.
    bool relays() const { return relay_; }

    static void describe(wf::TypeBuilder<AdMob>& t);

private:
    AdMob* target();
    wf::Routine appOpenAfterDelay();
    void registerFullScreenEvents(const std::shared_ptr<wf::adsdk::FullScreenAd>& ad);
    void onLoaded(wf::adsdk::AdKind kind, unsigned request,
                  std::shared_ptr<wf::adsdk::FullScreenAd> ad,
                  std::optional<wf::adsdk::AdError> error);
    void load(wf::adsdk::AdKind kind);
    std::shared_ptr<wf::adsdk::FullScreenAd>& slot(wf::adsdk::AdKind kind);

    bool relay_ = false;
    std::string keyword_;
    // The request each kind waits for; an answer to another (or a second answer) is dropped.
    unsigned pending_[3] = {0, 0, 0};
    unsigned requests_ = 0;
    // Rewarded shows, numbered; each pays at most once.
    unsigned rewardedShows_ = 0;
    unsigned lastPaidShow_ = 0;
};
