/*
 * Keeps each delayed call as one list node that the time-ordered queue and the per-owner index
 * both point into. A cancelled call, a finished one-shot or a due call whose owner has died is
 * only marked and unqueued; the node itself is freed at the end of runDue, so pointers held during
 * the run stay usable. Operations run from inside that loop and may add or cancel calls
 * themselves.
 */
#include "platform/time/Invoker.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Component.h"

namespace wf {

void Invoker::add(Component& owner, std::string_view op, double dueTime, long long frame,
                  float rate) {
    owner.hadCalls_ = true;
    Call& c = calls_.emplace_back();
    c.owner = &owner;
    c.life = owner.liveness();
    c.op = std::string(op);
    c.due = dueTime;
    // A call added in frame 10 can run in frame 11 at the earliest, even if already due, so an
    // operation that re-adds itself with no delay can't keep runDue looping.
    c.afterFrame = frame + 1;
    c.rate = rate;
    c.order = ++added_;
    auto it = std::prev(calls_.end());
    c.self = it;
    byOwner_[&owner].push_back(it);
    enqueue(*it);
}

void Invoker::enqueue(Call& c) {
    // NaN compares false with everything, which would break the queue's ordering.
    if (!std::isnan(c.due)) queue_.push(&c);
}

void Invoker::drop(Call& c) {
    if (c.cancelled) return;
    c.cancelled = true;
    queue_.remove(c);
    dropped_.push_back(&c);
}

void Invoker::cancel(const Component& owner, std::optional<std::string_view> op) {
    // The flag set by add spares owners that never had a call the map lookup.
    if (!owner.hadCalls_) return;
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    for (Calls::iterator c : it->second)
        if (!op || c->op == *op) drop(*c);
}

bool Invoker::pending(const Component& owner, std::optional<std::string_view> op) const {
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](Calls::const_iterator c) {
        return !c->cancelled && c->life->alive && (!op || c->op == *op);
    });
}

void Invoker::erase(Calls::iterator c) {
    queue_.remove(*c);
    auto it = byOwner_.find(c->owner);
    // The owner may already be destroyed here, so its address serves only as a key.
    if (it != byOwner_.end()) {
        auto& mine = it->second;
        mine.erase(std::remove(mine.begin(), mine.end(), c), mine.end());
        if (mine.empty()) byOwner_.erase(it);
    }
    calls_.erase(c);
}

void Invoker::runDue(double gameTime, long long frame) {
    if (fullSearch_) {
        runDueBySearch(gameTime, frame);
        return;
    }
    // Earliest due call first. Nothing becomes runnable while calls run (calls added now, and
    // repeats that fall due again, wait for a later frame), so taking the soonest runnable one
    // off the queue each time runs them in the order a full search would.
    std::vector<Call*> later;  // due, but not in this frame
    while (!queue_.empty() && gameTime >= queue_.top()->due) {
        Call* next = queue_.pop();
        if (!next->life->alive) {
            drop(*next);  // its owner went without cancelling it
            continue;
        }
        if (frame < next->afterFrame) {
            // Held aside until the loop ends; requeued now, it would be popped again at once.
            later.push_back(next);
            continue;
        }
        Component* owner = next->owner;
        std::string op = next->op;
        if (next->rate >= 0) {
            // A repeating call with rate 0 runs once per frame at most.
            next->due += next->rate;
            // Missed periods are caught up one per frame: due 1.0, rate 0.5 at time 2.2 runs once,
            // moves to 1.5 and runs again next frame.
            if (next->due <= gameTime) next->afterFrame = frame + 1;
            enqueue(*next);
        } else {
            drop(*next);
        }
        // Comes last, after requeueing, so the operation can cancel its own repeat.
        owner->call(op);
    }
    // An operation run above may have cancelled one of these.
    for (Call* c : later)
        if (!c->cancelled) enqueue(*c);
    for (Call* c : dropped_) erase(c->self);
    dropped_.clear();
}

void Invoker::runDueBySearch(double gameTime, long long frame) {
    for (;;) {
        Call* next = nullptr;
        // The strict comparison on due lets the earlier-added call win a tie.
        for (auto& c : calls_)
            if (!c.cancelled && c.life->alive && frame >= c.afterFrame && gameTime >= c.due &&
                (!next || c.due < next->due))
                next = &c;
        if (!next) break;
        Component* owner = next->owner;
        std::string op = next->op;
        if (next->rate >= 0) {
            next->due += next->rate;
            if (next->due <= gameTime) next->afterFrame = frame + 1;
            // Unlike in runDue, the call was not popped, so it must leave the queue before going
            // back in.
            queue_.remove(*next);
            enqueue(*next);
        } else {
            drop(*next);
        }
        owner->call(op);
    }
    // The sweep below finds cancelled calls by their flag; pointers kept here would dangle.
    dropped_.clear();
    for (auto c = calls_.begin(); c != calls_.end();) {
        auto here = c++;
        if (here->cancelled || !here->life->alive) erase(here);
    }
}

}  // namespace wf
