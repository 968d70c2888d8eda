#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/AdWorkers.h"

namespace wf::adsdk {

enum class InitializationError { InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { NotInitialized, NoFill, InvalidArgument, InternalError };
enum class ShowError { NotInitialized, NotReady, VideoPlayerError, InternalError };
// How a shown advert ended: skipped, watched to the end, or the network cannot tell.
enum class ShowCompletionState { Skipped, Completed, Unknown };
enum class BannerPosition { TopCenter, TopLeft };

const char* toString(InitializationError e);
const char* toString(LoadError e);
const char* toString(ShowError e);
const char* toString(ShowCompletionState s);

// Callbacks of an initialisation. Like every listener of this network they are called on one of
// its worker threads: whoever touches game state from them hands the work to the main thread.
struct InitializationListener {
    std::function<void()> onComplete;
    std::function<void(InitializationError, const std::string& message)> onFailed;
};

// Callbacks of one load, on a worker thread.
struct LoadListener {
    std::function<void(const std::string& placement)> onLoaded;
    std::function<void(const std::string& placement, LoadError, const std::string& message)>
        onFailed;
};

// Callbacks of one show, on worker threads, in this order: onStart, then onClick if the
// player clicked, then onComplete; or onFailure alone.
struct ShowListener {
    std::function<void(const std::string& placement)> onStart;
    std::function<void(const std::string& placement)> onClick;
    std::function<void(const std::string& placement, ShowCompletionState)> onComplete;
    std::function<void(const std::string& placement, ShowError, const std::string& message)>
        onFailure;
};

// Callbacks of a banner load, on a worker thread.
struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

// The simulated ad network whose adverts are addressed by placement name. It behaves like an
// outside SDK: process-wide, its work finishes on worker threads and its listeners are called
// there. What it does is decided by AdSettings
// (initialised, show, fill, answers, delay_ms, seconds); tests replace them with setSettings().
// In a window (AdDisplay attached) a shown advert is on screen until the player closes it.
class PlacementAdNetwork {
public:
    using ShowOutcome = AdSettings::ShowOutcome;
    using Settings = AdSettings;

    static PlacementAdNetwork& instance();
    PlacementAdNetwork(const PlacementAdNetwork&) = delete;
    PlacementAdNetwork& operator=(const PlacementAdNetwork&) = delete;

    // Main thread. Asking again once initialised reports completion again.
    void initialize(std::string gameId, bool testMode, InitializationListener listener);
    // Any thread. True once the network has completed an initialisation.
    bool isInitialized() const { return initialized_.load(); }
    // Main thread. Fetches the placement's advert.
    void load(std::string placement, LoadListener listener);
    // Main thread. Shows the placement's advert; fails when not initialised or with no fill.
    void show(std::string placement, ShowListener listener);

    // Main thread. The banner: where it goes, fetching it, putting it up and taking it down.
    void setBannerPosition(BannerPosition position);
    void loadBanner(std::string placement, BannerLoadOptions options);
    void showBanner(std::string placement);
    void hideBanner();
    bool bannerShown() const { return bannerShown_; }  // main thread

    // The settings in force: the test override, else AdSettings::current().
    Settings settings() const;
    // Tests: replaces the settings (nullopt goes back to AdSettings::current()).
    void setSettings(std::optional<Settings> settings);
    // Tests: waits until every request made so far has called its listener.
    void waitForWorkers();
    // Main thread, once a frame (MainThreadPump): waits for the answers whose latency has run
    // out, so that they reach the game in the same frame however loaded the machine is.
    void waitForDueWork() { workers_.waitDue(); }
    // Tests: back to a fresh process: not initialised, default settings, no banner, and
    // results still on their way are dropped.
    void reset();

private:
    PlacementAdNetwork() = default;
    // Runs `deliver` on a worker thread after `delayMs` (as often as the settings' answers
    // say), unless reset() came first.
    void later(int delayMs, std::function<void()> deliver);
    void finishShow(const std::string& placement, const ShowListener& listener,
                    ShowCompletionState state, bool clicked);

    std::atomic<bool> initialized_{false};
    std::atomic<unsigned> generation_{0};
    mutable std::mutex mutex_;
    std::optional<Settings> override_;
    BannerPosition bannerPosition_ = BannerPosition::TopCenter;
    std::string bannerLoaded_;  // the placement of the loaded banner, "" when none (mutex_)
    bool bannerShown_ = false;  // main thread
    // Last: the workers stop (and are joined) before anything they use goes.
    AdWorkers workers_;
};

}  // namespace wf::adsdk
