#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/Engine.h"

namespace wf::adsdk {

// Work posted from the ad SDKs' worker threads, carried out on the main thread between the
// frame's routines and its animation. Game state is only ever touched from there.
class MainThreadQueue {
public:
    static MainThreadQueue& global();

    // Any thread.
    void post(std::function<void()> task);
    // Main thread: runs everything posted so far, in posting order. Tasks posted while it runs
    // wait for the next drain.
    void drain();
    size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// Drains the queue once per frame, whatever the time scale (an advert may finish while the
// game is paused). Installed with the engine's other services.
class MainThreadPump : public EngineSystem {
public:
    void animate(float /*dt*/) override { MainThreadQueue::global().drain(); }
};

}  // namespace wf::adsdk
