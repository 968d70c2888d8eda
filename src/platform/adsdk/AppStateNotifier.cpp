/*
 * Keeps one handler per owner pointer and passes each application state change to the handlers in
 * the order their owners first subscribed. The list is guarded by a mutex, but handlers run on the
 * notifying thread after it is released. The owner pointer is compared, not dereferenced.
 */
#include "platform/adsdk/AppStateNotifier.h"

#include <algorithm>
#include <utility>

namespace wf::adsdk {

AppStateNotifier& AppStateNotifier::global() {
    static AppStateNotifier notifier;
    return notifier;
}

void AppStateNotifier::subscribe(const void* owner, Handler handler) {
    std::lock_guard lock(mutex_);
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        if (it->first == owner) {
            // Replaced in place, so the owner keeps its turn in the calling order.
            it->second = std::move(handler);
            return;
        }
    handlers_.emplace_back(owner, std::move(handler));
}

void AppStateNotifier::unsubscribe(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [owner](const auto& h) { return h.first == owner; });
}

void AppStateNotifier::notify(AppState state) {
    std::vector<Handler> now;
    {
        std::lock_guard lock(mutex_);
        // Copied so that a handler may subscribe or unsubscribe without deadlocking. A handler
        // removed after this copy can still be called once more.
        for (auto& h : handlers_) now.push_back(h.second);
    }
    for (auto& h : now) h(state);
}

bool AppStateNotifier::subscribed(const void* owner) const {
    std::lock_guard lock(mutex_);
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [owner](const auto& h) { return h.first == owner; });
}

}  // namespace wf::adsdk
