#include "platform/adsdk/AdWorkers.h"

#include <chrono>
#include <utility>
#include <vector>

namespace wf::adsdk {

AdWorkers::~AdWorkers() {
    cancelAll();
}

void AdWorkers::after(int delayMs, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    // Finished workers are joined here so that a long session does not collect threads.
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
    Worker& w = workers_.emplace_back();
    unsigned epoch = epoch_;
    w.thread = std::thread([this, &w, epoch, delayMs, work = std::move(work)] {
        bool cancelled;
        {
            std::unique_lock l(mutex_);
            cancelled = wake_.wait_for(l, std::chrono::milliseconds(delayMs),
                                       [&] { return epoch_ != epoch; });
        }
        if (!cancelled) work();
        std::lock_guard l(mutex_);
        w.done = true;
    });
}

void AdWorkers::joinAll() {
    for (;;) {
        std::list<Worker> joining;
        {
            std::lock_guard lock(mutex_);
            if (workers_.empty()) return;
            joining.swap(workers_);
        }
        // Work being joined may ask for more; the loop picks it up.
        for (Worker& w : joining) w.thread.join();
    }
}

void AdWorkers::waitIdle() {
    joinAll();
}

void AdWorkers::cancelAll() {
    {
        std::lock_guard lock(mutex_);
        ++epoch_;
    }
    wake_.notify_all();
    joinAll();
}

}  // namespace wf::adsdk
