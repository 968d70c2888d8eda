#include "platform/time/Invoker.h"

#include <algorithm>

#include "platform/objects/Component.h"

namespace wf {

void Invoker::add(Component& owner, std::string_view op, double dueTime, long long frame,
                  float rate) {
    owner.hadCalls_ = true;
    calls_.push_back(Call{&owner, owner.liveness(), std::string(op), dueTime, frame + 1, rate});
    byOwner_[&owner].push_back(std::prev(calls_.end()));
}

void Invoker::cancel(const Component& owner, std::optional<std::string_view> op) {
    if (!owner.hadCalls_) return;
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    for (Calls::iterator c : it->second)
        if (!op || c->op == *op) c->cancelled = true;
}

bool Invoker::pending(const Component& owner, std::optional<std::string_view> op) const {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](Calls::const_iterator c) {
        return !c->cancelled && c->life->alive && (!op || c->op == *op);
    });
}

void Invoker::erase(Calls::iterator c) {
    auto it = byOwner_.find(c->owner);
    if (it != byOwner_.end()) {
        auto& mine = it->second;
        mine.erase(std::remove(mine.begin(), mine.end(), c), mine.end());
        if (mine.empty()) byOwner_.erase(it);
    }
    calls_.erase(c);
}

void Invoker::runDue(double gameTime, long long frame) {
    for (;;) {
        // Earliest due call first; calls added while running wait for a later frame.
        Call* next = nullptr;
        for (auto& c : calls_)
            if (!c.cancelled && c.life->alive && frame >= c.afterFrame && gameTime >= c.due &&
                (!next || c.due < next->due))
                next = &c;
        if (!next) break;
        Component* owner = next->owner;
        std::string op = next->op;
        if (next->rate >= 0) {
            // A repeating call with rate 0 runs once per frame at most.
            next->due += next->rate;
            if (next->due <= gameTime) next->afterFrame = frame + 1;
        } else {
            next->cancelled = true;
        }
        owner->call(op);
    }
    for (auto c = calls_.begin(); c != calls_.end();) {
        auto here = c++;
        if (here->cancelled || !here->life->alive) erase(here);
    }
}

}  // namespace wf
