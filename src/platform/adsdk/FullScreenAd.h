#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adsdk/AdTypes.h"

namespace wf::adsdk {

// What a full-screen advert of the ad-unit network tells while it is shown. Every event is
// called on one of the network's worker threads.
struct FullScreenAdEvents {
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

// One loaded interstitial, rewarded video or app-open advert of UnitAdNetwork. It can be shown
// once; destroying it silences its events.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    static std::shared_ptr<FullScreenAd> create(AdKind kind, std::string unitId,
                                                std::string response,
                                                ScreenOrientation orientation);

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    const std::string& responseInfo() const { return response_; }
    ScreenOrientation orientation() const { return orientation_; }

    // Any thread. Replaces the advert's event handlers.
    void setEvents(FullScreenAdEvents events);
    // Any thread. Loaded, not shown yet, not destroyed.
    bool canShowAd() const { return !shown_.load() && !destroyed_.load(); }
    // Main thread. Shows the advert; a rewarded video calls `onReward` (on a worker thread)
    // when it was watched to the end. A second show reports a failure.
    void show(std::function<void(const Reward&)> onReward = {});
    // Any thread.
    void destroy() { destroyed_.store(true); }
    bool destroyed() const { return destroyed_.load(); }

private:
    FullScreenAd(AdKind kind, std::string unitId, std::string response,
                 ScreenOrientation orientation);
    FullScreenAdEvents events() const;
    // The end of a show on a worker thread: paid, the reward when earned, closed.
    void finish(bool completed, const std::function<void(const Reward&)>& onReward);
    void failed(const AdError& error);

    AdKind kind_;
    std::string unitId_;
    std::string response_;
    ScreenOrientation orientation_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
    mutable std::mutex mutex_;
    FullScreenAdEvents events_;
};

}  // namespace wf::adsdk
