#pragma once
#include <functional>
#include <string>

#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// The game's side of the placement network: its interstitial, rewarded and banner placements.
// The first one created lives for the whole process; a copy in a later scene hands every
// operation to it. The network calls its listeners on worker threads; each call is handed to
// the main thread before it is acted on.
class AdsInitializer : public wf::Component {
public:
    // Game ids per platform; empty ones are taken from the ad settings.
    std::string _androidGameId;
    std::string _iOSGameId;
    std::string _gameId;  // the one in use
    bool _testMode = true;

    static constexpr const char* kInterstitial = "Interstitial_Android";
    static constexpr const char* kRewarded = "Rewarded_Android";
    static constexpr const char* kBanner = "Banner_Android";
    // Where the placement banner goes: along the top in the middle, clear of every button.
    static constexpr wf::adsdk::BannerPosition kBannerPosition =
        wf::adsdk::BannerPosition::TopCenter;

    // The adapter that lives for the process; null before one exists.
    static AdsInitializer* instance();

    void awake() override;
    void start() override;

    void InitializeAds();
    void LoadInerstitialAd();
    void LoadRewardedAd();
    void ShowIntersitial();
    void ShowRewarde();
    // Shows "Rewarded_Android" as ShowRewarde does (its logs, reward rule and reloads), then
    // tells `ended` on the main thread whether it was watched to the end: false for a skip, an
    // end the network cannot tell, or a failure. For screens that give more than coins.
    void showRewardedThen(std::function<void(bool watched)> ended);
    void LoadBannerAd();
    void ShowBannerAd();

    // The network's listener.
    void OnInitializationComplete();
    void OnInitializationFailed(wf::adsdk::InitializationError error, const std::string& message);
    void onAdLoaded(const std::string& placement);
    void onAdFailedToLoad(const std::string& placement, wf::adsdk::LoadError error,
                          const std::string& message);
    void onShowFailure(const std::string& placement, wf::adsdk::ShowError error,
                       const std::string& message);
    void onShowStart(const std::string& placement);
    void onShowClick(const std::string& placement);
    void onShowComplete(const std::string& placement, wf::adsdk::ShowCompletionState state);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);

    bool relays() const { return relay_; }

    static void describe(wf::TypeBuilder<AdsInitializer>& t);

private:
    AdsInitializer* target();
    void load(const char* placement);
    void show(const char* placement, std::function<void(bool watched)> ended = {});
    wf::Routine repeatShowBanner();
    // The end of a show begun on `scene`.
    void completeShow(const std::string& placement, wf::adsdk::ShowCompletionState state,
                      const std::string& scene);

    bool relay_ = false;
    wf::RoutineHandle repeating_;
};
