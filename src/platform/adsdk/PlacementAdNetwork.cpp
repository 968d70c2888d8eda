#include "platform/adsdk/PlacementAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/adsdk/MainThreadQueue.h"

namespace wf::adsdk {
namespace {

std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

}  // namespace

const char* toString(InitializationError e) {
    switch (e) {
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* toString(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InternalError:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

const char* toString(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Unknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

PlacementAdNetwork::Settings PlacementAdNetwork::Settings::fromEnvironment() {
    Settings s;
    s.initialises = env("WHISKERFIELD_ADS_INITIALISED") == "1";
    std::string_view show = env("WHISKERFIELD_ADS_SHOW");
    if (show == "skipped")
        s.showOutcome = ShowOutcome::Skipped;
    else if (show == "unknown")
        s.showOutcome = ShowOutcome::Unknown;
    else if (show == "failed")
        s.showOutcome = ShowOutcome::Failed;
    std::string_view delay = env("WHISKERFIELD_ADS_DELAY_MS");
    if (!delay.empty()) s.delayMs = std::clamp(std::atoi(std::string(delay).c_str()), 0, 60000);
    return s;
}

PlacementAdNetwork& PlacementAdNetwork::instance() {
    // The queue is made first so that it outlives the network's workers at exit.
    MainThreadQueue::global();
    static PlacementAdNetwork network;
    return network;
}

PlacementAdNetwork::PlacementAdNetwork() = default;

PlacementAdNetwork::~PlacementAdNetwork() {
    waitForWorkers();
}

PlacementAdNetwork::Settings PlacementAdNetwork::settings() const {
    std::lock_guard lock(mutex_);
    return override_ ? *override_ : Settings::fromEnvironment();
}

void PlacementAdNetwork::setSettings(std::optional<Settings> settings) {
    std::lock_guard lock(mutex_);
    override_ = settings;
}

void PlacementAdNetwork::later(int delayMs, std::function<void()> deliver) {
    unsigned generation = generation_.load();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread t([this, delayMs, generation, done, deliver = std::move(deliver)]() mutable {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        MainThreadQueue::global().post([this, generation, deliver = std::move(deliver)] {
            if (generation == generation_.load()) deliver();
        });
        done->store(true);
    });
    std::lock_guard lock(mutex_);
    // Finished workers are joined here so that a long session does not collect threads.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    workers_.push_back(Worker{std::move(t), std::move(done)});
}

void PlacementAdNetwork::initialize(std::string gameId, bool /*testMode*/,
                                    InitializationListener listener) {
    Settings s = settings();
    // Once initialised the network stays so; asking again reports completion again rather
    // than a failure the network's state would contradict.
    bool ok = isInitialized() || (s.initialises && !gameId.empty());
    later(s.delayMs, [this, ok, empty = gameId.empty(), listener = std::move(listener)] {
        if (ok) {
            initialized_.store(true);
            if (listener.onComplete) listener.onComplete();
        } else if (listener.onFailed) {
            if (empty)
                listener.onFailed(InitializationError::InvalidArgument, "no game id");
            else
                listener.onFailed(InitializationError::InternalError, "initialisation refused");
        }
    });
}

void PlacementAdNetwork::show(std::string placement, ShowListener listener) {
    Settings s = settings();
    if (!isInitialized()) {
        later(0, [placement = std::move(placement), listener = std::move(listener)] {
            if (listener.onFailure)
                listener.onFailure(placement, ShowError::NotInitialized, "not initialised");
        });
        return;
    }
    later(s.delayMs, [placement = std::move(placement), outcome = s.showOutcome,
                      listener = std::move(listener)] {
        if (outcome == ShowOutcome::Failed) {
            if (listener.onFailure)
                listener.onFailure(placement, ShowError::VideoPlayerError,
                                   "the video did not play");
            return;
        }
        if (listener.onStart) listener.onStart(placement);
        ShowCompletionState state =
            outcome == ShowOutcome::Completed ? ShowCompletionState::Completed
            : outcome == ShowOutcome::Skipped ? ShowCompletionState::Skipped
                                              : ShowCompletionState::Unknown;
        if (listener.onComplete) listener.onComplete(placement, state);
    });
}

void PlacementAdNetwork::waitForWorkers() {
    std::vector<Worker> joining;
    {
        std::lock_guard lock(mutex_);
        joining.swap(workers_);
    }
    for (auto& w : joining) w.thread.join();
}

void PlacementAdNetwork::reset() {
    waitForWorkers();
    generation_.fetch_add(1);
    initialized_.store(false);
    setSettings(std::nullopt);
}

}  // namespace wf::adsdk
