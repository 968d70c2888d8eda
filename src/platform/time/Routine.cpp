#include "platform/time/Routine.h"

#include <algorithm>
#include <exception>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Component.h"

namespace wf {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::exception(e.what());
    } catch (...) {
        Log::exception("unknown exception in a routine");
    }
}

Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this), nullptr};
}

bool Routine::Awaiter::await_suspend(Routine::Handle h) {
    RoutineState* self = h.promise().state;
    if (!self || !self->owner) return false;
    target = Engine::current().routines().start(*self->owner, std::move(inner)).state();
    if (!target || target->done || target->stopped) return false;
    target->awaited = true;
    target->waiters.push_back(self->weak_from_this());
    self->wait = RoutineWait{RoutineWait::Kind::Routine, 0, -1, target};
    return true;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    RoutineState* self = h.promise().state;
    if (target) {
        target->awaited = true;
        if (self) target->waiters.push_back(self->weak_from_this());
    }
    if (self) self->wait = RoutineWait{RoutineWait::Kind::Routine, 0, -1, target};
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    RoutineState* self = h.promise().state;
    if (!self) return;
    const TimeState& t = Engine::current().time();
    RoutineWait w = wait;
    w.afterFrame = t.frameCount + 1;
    if (w.kind == RoutineWait::Kind::GameTime) w.until = t.time + wait.until;
    if (w.kind == RoutineWait::Kind::RealTime) w.until = t.realtime + wait.until;
    if (w.kind == RoutineWait::Kind::EndOfFrame) w.afterFrame = t.frameCount;
    self->wait = w;
}

WaitAwaiter waitSeconds(float seconds) {
    return WaitAwaiter{{RoutineWait::Kind::GameTime, static_cast<double>(seconds), 0, nullptr}};
}
WaitAwaiter waitRealtime(float seconds) {
    return WaitAwaiter{{RoutineWait::Kind::RealTime, static_cast<double>(seconds), 0, nullptr}};
}
WaitAwaiter nextFrame() {
    return WaitAwaiter{{RoutineWait::Kind::NextFrame, 0, 0, nullptr}};
}
WaitAwaiter endOfFrame() {
    return WaitAwaiter{{RoutineWait::Kind::EndOfFrame, 0, 0, nullptr}};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : list_)
        if (s->handle) {
            s->handle.destroy();
            s->handle = nullptr;
        }
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->owner = &owner;
    owner.hadRoutines_ = true;
    state->ownerLife = owner.liveness();
    state->handle = h;
    state->serial = ++started_;
    h.promise().state = state.get();
    list_.push_back(state);
    byOwner_[&owner].push_back(state.get());
    resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineState>& state) {
    if (state->done || state->stopped || !state->handle || state->running) return;
    if (!state->ownerLife->alive) {
        stop(state);
        return;
    }
    state->wait = RoutineWait{};
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->stopped) {
        stop(state);
        return;
    }
    if (state->handle.done()) finish(*state);
}

void RoutineScheduler::finish(RoutineState& state) {
    state.done = true;
    if (state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
    // Whoever waited for this routine goes on in the same frame, in start order.
    if (!state.awaited) return;
    std::vector<std::shared_ptr<RoutineState>> waiting;
    for (auto& w : state.waiters)
        if (auto s = w.lock()) waiting.push_back(std::move(s));
    state.waiters.clear();
    std::sort(waiting.begin(), waiting.end(),
              [](const auto& a, const auto& b) { return a->serial < b->serial; });
    waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
    for (auto& s : waiting)
        if (s->wait.kind == RoutineWait::Kind::Routine && s->wait.other.get() == &state) resume(s);
}

void RoutineScheduler::resumeDue(double gameTime, double realTime, long long frame) {
    size_t n = list_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n && i < list_.size(); ++i) {
        auto s = list_[i];
        if (s->done || s->stopped || s->running) continue;
        const RoutineWait& w = s->wait;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::GameTime:
                due = frame >= w.afterFrame && gameTime >= w.until;
                break;
            case RoutineWait::Kind::RealTime:
                due = frame >= w.afterFrame && realTime >= w.until;
                break;
            case RoutineWait::Kind::NextFrame:
                due = frame >= w.afterFrame;
                break;
            case RoutineWait::Kind::Routine:
                due = !w.other || w.other->done || w.other->stopped;
                break;
            case RoutineWait::Kind::EndOfFrame:
            case RoutineWait::Kind::None:
                break;
        }
        if (due) resume(s);
    }
}

void RoutineScheduler::resumeEndOfFrame(long long frame) {
    size_t n = list_.size();
    for (size_t i = 0; i < n && i < list_.size(); ++i) {
        auto s = list_[i];
        if (s->wait.kind == RoutineWait::Kind::EndOfFrame && s->wait.afterFrame <= frame) resume(s);
    }
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (state) stopOne(*state);
}

void RoutineScheduler::stopOne(RoutineState& state) {
    state.stopped = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
}

void RoutineScheduler::stopAll(const Component& owner) {
    if (!owner.hadRoutines_) return;
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    // By index: destroying a routine's frame may start another one for this owner.
    for (size_t i = 0; i < it->second.size(); ++i) {
        stopOne(*it->second[i]);
        it = byOwner_.find(&owner);
    }
}

void RoutineScheduler::collect() {
    auto gone = [](const std::shared_ptr<RoutineState>& s) {
        return (s->done || s->stopped) && !s->running;
    };
    for (const auto& s : list_) {
        if (!gone(s)) continue;
        auto it = byOwner_.find(s->owner);
        if (it == byOwner_.end()) continue;
        auto& mine = it->second;
        mine.erase(std::remove(mine.begin(), mine.end(), s.get()), mine.end());
        if (mine.empty()) byOwner_.erase(it);
    }
    list_.erase(std::remove_if(list_.begin(), list_.end(), gone), list_.end());
}

size_t RoutineScheduler::liveCount() const {
    return static_cast<size_t>(
        std::count_if(list_.begin(), list_.end(), [](auto& s) { return !s->done && !s->stopped; }));
}

}  // namespace wf
