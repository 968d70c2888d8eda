#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace wf::adsdk {

// The worker threads of a simulated ad network: each request sleeps out the network's latency
// on its own thread and then does its work there, as an outside SDK's callbacks arrive. A sleep
// is cut short by cancelAll() or the destructor, whose work is then dropped: quitting never
// waits on the network.
class AdWorkers {
public:
    AdWorkers() = default;
    ~AdWorkers();
    AdWorkers(const AdWorkers&) = delete;
    AdWorkers& operator=(const AdWorkers&) = delete;

    // Any thread, including a worker. Runs `work` on a worker thread after `delayMs`.
    void after(int delayMs, std::function<void()> work);
    // Waits until every work asked so far (and what it asked in turn) has run or been dropped.
    // Not from a worker.
    void waitIdle();
    // Waits for the work whose delay has run out by now, and for what it asked in turn with
    // no delay left; work still sleeping goes on. Not from a worker.
    void waitDue();
    // Wakes every sleeping worker and drops its work; waits for work already running.
    void cancelAll();

private:
    struct Worker {
        std::thread thread;
        std::chrono::steady_clock::time_point due;
        bool done = false;
    };
    void joinAll();

    std::mutex mutex_;
    std::condition_variable wake_;
    unsigned epoch_ = 0;
    std::list<Worker> workers_;
};

}  // namespace wf::adsdk
