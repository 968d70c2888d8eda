#include "platform/adsdk/AdWorkers.h"

#include <atomic>
#include <chrono>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/adsdk/MainThreadQueue.h"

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
    w.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    unsigned epoch = epoch_;
    // Numbered across every network of the process, in the order the requests were made.
    static std::atomic<unsigned long long> requests{0};
    unsigned long long request = ++requests;
    w.thread = std::thread([this, &w, epoch, delayMs, request, work = std::move(work)] {
        bool cancelled;
        {
            std::unique_lock l(mutex_);
            cancelled = wake_.wait_for(l, std::chrono::milliseconds(delayMs),
                                       [&] { return epoch_ != epoch; });
        }
        if (!cancelled) {
            MainThreadQueue::Order order(request);
            work();
        }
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

void AdWorkers::waitDue() {
    for (;;) {
        std::list<Worker> joining;
        {
            std::lock_guard lock(mutex_);
            auto now = std::chrono::steady_clock::now();
            for (auto it = workers_.begin(); it != workers_.end();) {
                auto next = std::next(it);
                // Moved between lists, not copied: the worker's thread holds a reference to it.
                if (it->due <= now) joining.splice(joining.end(), workers_, it);
                it = next;
            }
        }
        if (joining.empty()) return;
        for (Worker& w : joining) w.thread.join();
    }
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
