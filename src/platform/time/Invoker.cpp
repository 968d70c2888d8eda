#include "platform/time/Invoker.h"

#include <algorithm>

#include "platform/objects/Component.h"

namespace wf {

void Invoker::add(Component& owner, std::string_view op, double dueTime, long long frame,
                  float rate) {
    calls_.push_back(Call{&owner, owner.liveness(), std::string(op), dueTime, frame + 1, rate});
}

void Invoker::cancel(const Component& owner, std::optional<std::string_view> op) {
    for (auto& c : calls_)
        if (c.owner == &owner && (!op || c.op == *op)) c.cancelled = true;
}

bool Invoker::pending(const Component& owner, std::optional<std::string_view> op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.life->alive && c.owner == &owner && (!op || c.op == *op);
    });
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
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const Call& c) { return c.cancelled || !c.life->alive; }),
                 calls_.end());
}

}  // namespace wf
