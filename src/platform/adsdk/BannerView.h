#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace wf::adsdk {

// What a banner of the ad-unit network tells; called on the network's worker threads.
struct BannerViewEvents {
    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
};

// A banner of UnitAdNetwork at a fixed place on the screen. Once loaded it shows itself (put up
// on the main thread) until hidden or destroyed. Main thread, except the events.
class BannerView {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void setEvents(BannerViewEvents events);
    void loadAd(AdRequest request);
    void show();
    void hide();
    // Takes the banner down for good; later loads and events do nothing.
    void destroy();
    bool loaded() const;
    bool visible() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace wf::adsdk
