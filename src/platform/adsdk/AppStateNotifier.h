#pragma once
#include <functional>
#include <mutex>
#include <vector>

#include "platform/adsdk/AdTypes.h"

namespace wf::adsdk {

// Tells subscribers when the application goes to the background or comes back. The window
// reports its focus here. Subscribers are called on the thread that notifies.
class AppStateNotifier {
public:
    using Handler = std::function<void(AppState)>;
    static AppStateNotifier& global();

    // `owner` names the subscription for unsubscribe(); one handler per owner.
    void subscribe(const void* owner, Handler handler);
    void unsubscribe(const void* owner);
    void notify(AppState state);
    bool subscribed(const void* owner) const;

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<const void*, Handler>> handlers_;
};

}  // namespace wf::adsdk
