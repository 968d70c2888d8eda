#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wf::adsdk {

enum class InitializationError { InternalError, InvalidArgument, AdBlockerDetected };
enum class ShowError { NotInitialized, NotReady, VideoPlayerError, InternalError };
// How a shown advert ended: skipped, watched to the end, or the network cannot tell.
enum class ShowCompletionState { Skipped, Completed, Unknown };

const char* toString(InitializationError e);
const char* toString(ShowError e);
const char* toString(ShowCompletionState s);

// Callbacks of an initialisation. They arrive on the main thread (through MainThreadQueue).
struct InitializationListener {
    std::function<void()> onComplete;
    std::function<void(InitializationError, const std::string& message)> onFailed;
};

// Callbacks of one show, on the main thread, in this order: onStart then onComplete, or
// onFailure alone.
struct ShowListener {
    std::function<void(const std::string& placement)> onStart;
    std::function<void(const std::string& placement, ShowCompletionState)> onComplete;
    std::function<void(const std::string& placement, ShowError, const std::string& message)>
        onFailure;
};

// The simulated ad network whose adverts are addressed by placement name. It behaves like an
// outside SDK: process-wide, its work finishes on worker threads, and every result is handed to
// the main thread before anything of the game sees it. What it does is decided by settings:
//   WHISKERFIELD_ADS_INITIALISED  1: initialisation succeeds; anything else (or unset): it fails
//   WHISKERFIELD_ADS_SHOW         completed (default) | skipped | unknown | failed
//   WHISKERFIELD_ADS_DELAY_MS     how long the network takes for each request (default 0)
// Tests replace them with setSettings().
class PlacementAdNetwork {
public:
    enum class ShowOutcome { Completed, Skipped, Unknown, Failed };
    struct Settings {
        bool initialises = false;
        ShowOutcome showOutcome = ShowOutcome::Completed;
        int delayMs = 0;
        static Settings fromEnvironment();
    };

    static PlacementAdNetwork& instance();
    ~PlacementAdNetwork();
    PlacementAdNetwork(const PlacementAdNetwork&) = delete;
    PlacementAdNetwork& operator=(const PlacementAdNetwork&) = delete;

    // Main thread. Asking again once initialised reports completion again.
    void initialize(std::string gameId, bool testMode, InitializationListener listener);
    // Any thread. True once a completed initialisation has reached the main thread.
    bool isInitialized() const { return initialized_.load(); }
    // Main thread. Shows the placement's advert; fails at once when not initialised.
    void show(std::string placement, ShowListener listener);

    // The settings in force: the test override, else the environment's.
    Settings settings() const;
    // Tests: replaces the environment's settings (nullopt goes back to them).
    void setSettings(std::optional<Settings> settings);
    // Tests: waits until every request made so far has posted its result to the main thread.
    void waitForWorkers();
    // Tests: back to a fresh process: not initialised, environment settings, and results still
    // on their way are dropped.
    void reset();

private:
    PlacementAdNetwork();
    // Runs `deliver` on the main thread after the network's delay, unless reset() came first.
    void later(int delayMs, std::function<void()> deliver);

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    std::atomic<bool> initialized_{false};
    std::atomic<unsigned> generation_{0};
    mutable std::mutex mutex_;
    std::optional<Settings> override_;
    std::vector<Worker> workers_;
};

}  // namespace wf::adsdk
