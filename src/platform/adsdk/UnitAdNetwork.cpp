/*
 * Hands out simulated adverts by unit id and answers on worker threads. initialize() and load()
 * both go through later(), which applies the settings in force at the time of the call and queues
 * the work on workers_. A generation number ties each piece of work to the run it was asked in,
 * and reset() starts a new one. The settings sit behind mutex_; the flags and counters are atomic.
 */
#include "platform/adsdk/UnitAdNetwork.h"

#include <utility>

#include "platform/adsdk/FullScreenAd.h"
#include "platform/adsdk/MainThreadQueue.h"

namespace wf::adsdk {

UnitAdNetwork& UnitAdNetwork::instance() {
    // Made first so that it outlives the network's workers at exit: adverts post to it.
    MainThreadQueue::global();
    static UnitAdNetwork network;
    return network;
}

UnitAdNetwork::Settings UnitAdNetwork::settings() const {
    std::lock_guard lock(mutex_);
    // Returned by value, so the caller's copy stays the same when another thread replaces the
    // override.
    return override_ ? *override_ : AdSettings::current();
}

void UnitAdNetwork::setSettings(std::optional<Settings> settings) {
    std::lock_guard lock(mutex_);
    override_ = std::move(settings);
}

// Takes mutex_ through settings(), so it must not be called with that mutex held.
void UnitAdNetwork::later(int delayMs, std::function<void()> work) {
    AdSettings::Answers answers = settings().answers;
    // The work is dropped here: with Never, initialize() leaves initialized_ unset and load()
    // never calls its callback.
    if (answers == AdSettings::Answers::Never) return;
    int times = answers == AdSettings::Answers::Twice ? 2 : 1;
    unsigned generation = generation_.load();
    workers_.after(delayMs, [this, generation, times, work = std::move(work)] {
        // The generation is tested before each run, so a reset() between two answers stops the
        // second.
        for (int i = 0; i < times && generation == generation_.load(); ++i) work();
    });
}

void UnitAdNetwork::initialize(std::function<void()> onComplete) {
    later(settings().delayMs, [this, onComplete = std::move(onComplete)] {
        initialized_.store(true);
        if (onComplete) onComplete();
    });
}

void UnitAdNetwork::load(AdKind kind, std::string unitId, AdRequest request, LoadCallback callback,
                         ScreenOrientation orientation) {
    Settings s = settings();
    unsigned number = ++requests_;
    std::optional<AdError> error;
    // An empty id is tested first and so wins over a missing fill. Both errors skip the latency
    // but still arrive through later(), not inside load().
    if (unitId.empty())
        error = AdError{1, "Invalid request: the ad unit id is empty"};
    else if (!s.fill)
        error = AdError{3, "No fill: the network has no advert for this request"};
    later(error ? 0 : s.delayMs, [=, request = std::move(request), callback = std::move(callback)] {
        if (!callback) return;
        if (error) return callback(nullptr, error);
        std::string response = "unit " + unitId + ", request " + std::to_string(number);
        if (!request.keywords.empty()) response += ", keyword " + request.keywords.front();
        callback(FullScreenAd::create(kind, unitId, response, orientation), std::nullopt);
    });
}

void UnitAdNetwork::waitForWorkers() {
    workers_.waitIdle();
}

void UnitAdNetwork::reset() {
    // Raised before the cancelling, so work a worker has already picked up sees the change too.
    // requests_ is not reset and the numbering runs on.
    generation_.fetch_add(1);
    workers_.cancelAll();
    initialized_.store(false);
    setSettings(std::nullopt);
}

}  // namespace wf::adsdk
