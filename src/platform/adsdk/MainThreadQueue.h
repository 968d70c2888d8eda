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
    // Main thread: runs everything posted so far, ordered by the request each task answers
    // (see Order), then by posting: answers racing in from several workers run in the order
    // they were asked for. Tasks posted while it runs wait for the next drain.
    void drain();
    size_t pending() const;

    // The number of the request the calling thread is answering, for the tasks it posts: a
    // worker sets it while it runs a request's work (AdWorkers). 0 elsewhere.
    class Order {
    public:
        explicit Order(unsigned long long request);
        ~Order();
        Order(const Order&) = delete;
        Order& operator=(const Order&) = delete;

    private:
        unsigned long long previous_;
    };

private:
    struct Task {
        unsigned long long order;
        std::function<void()> run;
    };
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

// Once per frame, whatever the time scale (an advert may finish while the game is paused):
// waits for the ad networks' answers that are due, then drains the queue. Installed with the
// engine's other services.
class MainThreadPump : public EngineSystem {
public:
    void animate(float dt) override;
};

}  // namespace wf::adsdk
