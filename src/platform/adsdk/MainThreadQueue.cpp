/*
 * Carries work from the ad networks' threads to the main thread. Each task is stamped with the
 * request number of the posting thread, and a drain takes the whole batch and runs it in request
 * order.
 */
#include "platform/adsdk/MainThreadQueue.h"

#include <algorithm>
#include <utility>

#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/adsdk/UnitAdNetwork.h"

namespace wf::adsdk {

MainThreadQueue& MainThreadQueue::global() {
    static MainThreadQueue queue;
    return queue;
}

namespace {
// One number per thread, so workers answering at the same time do not stamp each other's tasks.
thread_local unsigned long long answering = 0;
}  // namespace

MainThreadQueue::Order::Order(unsigned long long request) : previous_(answering) {
    answering = request;
}

MainThreadQueue::Order::~Order() {
    answering = previous_;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({answering, std::move(task)});
}

void MainThreadQueue::drain() {
    std::vector<Task> now;
    {
        std::lock_guard lock(mutex_);
        now.swap(tasks_);
    }
    // Tasks stamped 7, 3, 0, 3 run as 0, 3, 3, 7; the stable sort keeps the two 3s in posting
    // order.
    std::stable_sort(now.begin(), now.end(),
                     [](const Task& a, const Task& b) { return a.order < b.order; });
    // Outside the lock: a task may post again or call into the SDK.
    for (auto& task : now) task.run();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainThreadPump::animate(float /*dt*/) {
    // Waiting comes first so that answers due by now have posted their tasks before this frame's
    // drain.
    UnitAdNetwork::instance().waitForDueWork();
    PlacementAdNetwork::instance().waitForDueWork();
    MainThreadQueue::global().drain();
}

}  // namespace wf::adsdk
