#include "platform/adsdk/MainThreadQueue.h"

#include <utility>

namespace wf::adsdk {

MainThreadQueue& MainThreadQueue::global() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(tasks_);
    }
    // Outside the lock: a task may post again or call into the SDK.
    for (auto& task : now) task();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace wf::adsdk
