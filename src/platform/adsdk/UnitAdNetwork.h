#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/AdTypes.h"
#include "platform/adsdk/AdWorkers.h"

namespace wf::adsdk {

class FullScreenAd;

// The simulated ad network whose adverts are addressed by ad-unit id: interstitials, rewarded
// videos, app-open adverts and banners (BannerView). Like an outside SDK it calls back on its
// own worker threads; the caller hands what touches its state to the main thread. What it does
// is decided by AdSettings (fill, show, answers, delay_ms, seconds); tests replace them.
class UnitAdNetwork {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
    using Settings = AdSettings;

    static UnitAdNetwork& instance();
    UnitAdNetwork(const UnitAdNetwork&) = delete;
    UnitAdNetwork& operator=(const UnitAdNetwork&) = delete;

    // Any thread. `onComplete` runs on a worker thread once the network is ready.
    void initialize(std::function<void()> onComplete);
    bool isInitialized() const { return initialized_.load(); }

    // Any thread. Fetches an advert of `kind` for the unit; the callback, on a worker thread,
    // gets the advert or an error (no fill, an empty unit id).
    void load(AdKind kind, std::string unitId, AdRequest request, LoadCallback callback,
              ScreenOrientation orientation = ScreenOrientation::LandscapeRight);

    Settings settings() const;
    void setSettings(std::optional<Settings> settings);
    // Tests: waits until every callback asked so far has run.
    void waitForWorkers();
    // Main thread, once a frame (MainThreadPump): waits for the answers whose latency has run
    // out, so that they reach the game in the same frame however loaded the machine is.
    void waitForDueWork() { workers_.waitDue(); }
    // Tests: back to a fresh process; callbacks still on their way are dropped.
    void reset();

    // For the network's adverts: runs `work` on a worker thread after `delayMs`, as often as the
    // settings' answers say, unless reset() came first.
    void later(int delayMs, std::function<void()> work);
    // Requests made so far (numbers the adverts' responses).
    unsigned requests() const { return requests_.load(); }

private:
    UnitAdNetwork() = default;

    std::atomic<bool> initialized_{false};
    std::atomic<unsigned> generation_{0};
    std::atomic<unsigned> requests_{0};
    mutable std::mutex mutex_;
    std::optional<Settings> override_;
    AdWorkers workers_;  // last: stopped first
};

}  // namespace wf::adsdk
