#include "platform/time/Routine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Component.h"

namespace wf {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // A frame still held here was never released to a scheduler, so this object has to destroy
        // it before taking the other one.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

// The exception ends here after logging, so the coroutine goes on to its final suspend point and
// the scheduler finishes it like one that returned, waiters included.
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
    // Returning false means the awaiting routine does not suspend and carries on at once.
    if (!self || !self->owner) return false;
    target = Engine::current().routines().start(*self->owner, std::move(inner)).state();
    // start() has already run the inner routine to its first wait, so one that ended without
    // waiting costs its caller no frame.
    if (!target || target->done || target->stopped) return false;
    target->awaited = true;
    // The link back is weak because self->wait holds the target strongly; two strong links would
    // form a cycle that keeps both states alive.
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
    // At frame 40 and game time 12.0, a wait of 0.5 game seconds gets afterFrame 41 and until
    // 12.5. An end-of-frame wait keeps 40, so it can resume in the frame that is still running.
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
    // A routine still waiting may hold the one it awaits, and that one it, or itself: letting go
    // of the list alone would leave such rings behind. By index and through a copy: destroying a
    // frame may start another routine.
    for (size_t i = 0; i < list_.size(); ++i)
        if (std::shared_ptr<RoutineState> s = list_[i]) release(*s);
}

void RoutineScheduler::release(RoutineState& state) {
    if (state.handle) {
        state.handle.destroy();
        state.handle = nullptr;
    }
    // The wait holds the awaited routine, which may be this one or await this one in turn.
    state.wait = RoutineWait{};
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
    state->listSlot = static_cast<int>(list_.size());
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
    unfile(*state);
    state->wait = RoutineWait{};
    state->running = true;
    state->handle.resume();
    state->running = false;
    if (state->stopped) {
        stop(state);
        return;
    }
    if (state->handle.done()) {
        finish(*state);
        return;
    }
    file(*state);
}

void RoutineScheduler::finish(RoutineState& state) {
    state.done = true;
    retire(state);
    release(state);
    // Whoever waited for this routine goes on in the same frame, in start order.
    if (!state.awaited) return;
    std::vector<std::shared_ptr<RoutineState>> waiting;
    for (auto& w : state.waiters)
        if (auto s = w.lock()) waiting.push_back(std::move(s));
    state.waiters.clear();
    std::sort(waiting.begin(), waiting.end(),
              [](const auto& a, const auto& b) { return a->serial < b->serial; });
    waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
    auto waitsForThis = [&state](const RoutineState& s) {
        return s.wait.kind == RoutineWait::Kind::Routine && s.wait.other.get() == &state;
    };
    for (auto& s : waiting)
        if (waitsForThis(*s)) resume(s);
    // One that could not go on now is due in the next routine phase.
    for (auto& s : waiting)
        if (waitsForThis(*s)) file(*s);
}

bool RoutineScheduler::dueInPass(const RoutineState& s) const {
    const RoutineWait& w = s.wait;
    const Pass& p = pass_;
    if (p.endOfFrame) return w.kind == RoutineWait::Kind::EndOfFrame && w.afterFrame <= p.frame;
    switch (w.kind) {
        case RoutineWait::Kind::GameTime:
            return p.frame >= w.afterFrame && p.gameTime >= w.until;
        case RoutineWait::Kind::RealTime:
            return p.frame >= w.afterFrame && p.realTime >= w.until;
        case RoutineWait::Kind::NextFrame:
            return p.frame >= w.afterFrame;
        case RoutineWait::Kind::Routine:
            return !w.other || w.other->done || w.other->stopped;
        case RoutineWait::Kind::EndOfFrame:
        case RoutineWait::Kind::None:
            break;
    }
    return false;
}

void RoutineScheduler::unfile(RoutineState& s) {
    if (s.queue == kInPass)
        s.queue = -1;  // its entry in the walk is skipped
    else if (s.queue >= 0)
        queues_[s.queue].remove(s);
    s.queue = -1;
}

void RoutineScheduler::admit(RoutineState& s) {
    s.queue = kInPass;
    pass_.due.push_back(&s);
    std::push_heap(
        pass_.due.begin(), pass_.due.end(),
        [](const RoutineState* a, const RoutineState* b) { return a->serial > b->serial; });
}

void RoutineScheduler::file(RoutineState& s) {
    unfile(s);
    if (s.done || s.stopped || s.running || !s.handle) return;
    // The walk in progress still comes to routines started after the one it is at.
    if (walking_ && s.serial > pass_.last && s.serial <= pass_.limit && dueInPass(s)) {
        admit(s);
        return;
    }
    const RoutineWait& w = s.wait;
    int q = -1;
    double key = 0;
    switch (w.kind) {
        case RoutineWait::Kind::GameTime:
            q = kGameTime;
            key = w.until;
            break;
        case RoutineWait::Kind::RealTime:
            q = kRealTime;
            key = w.until;
            break;
        case RoutineWait::Kind::NextFrame:
            q = kNextFrame;
            key = static_cast<double>(w.afterFrame);
            break;
        case RoutineWait::Kind::EndOfFrame:
            q = kEndOfFrame;
            key = static_cast<double>(w.afterFrame);
            break;
        case RoutineWait::Kind::Routine:
            // Otherwise the awaited routine files this one when it finishes or stops.
            if (!w.other || w.other->done || w.other->stopped) q = kReady;
            break;
        case RoutineWait::Kind::None:
            break;
    }
    // A wait until a time that is not a number is never over.
    if (q < 0 || std::isnan(key)) return;
    s.key = key;
    s.queue = q;
    queues_[q].push(&s);
}

void RoutineScheduler::retire(RoutineState& s) {
    unfile(s);
    if (s.gone) return;
    s.gone = true;
    gone_.push_back(&s);
}

void RoutineScheduler::walk() {
    // Every due routine is in `due` or joins it before the walk passes its place in start
    // order; each is looked at once, and resumed when its wait is still over by then.
    walking_ = true;
    auto laterStart = [](const RoutineState* a, const RoutineState* b) {
        return a->serial > b->serial;
    };
    while (!pass_.due.empty()) {
        std::pop_heap(pass_.due.begin(), pass_.due.end(), laterStart);
        RoutineState* s = pass_.due.back();
        pass_.due.pop_back();
        if (s->queue != kInPass) continue;
        s->queue = -1;
        pass_.last = s->serial;
        if (s->done || s->stopped || s->running) continue;
        if (dueInPass(*s))
            resume(s->shared_from_this());
        else
            file(*s);
    }
    walking_ = false;
}

void RoutineScheduler::take(int queue, double upTo) {
    WaitQueue& q = queues_[queue];
    std::vector<RoutineState*>& notYet = notYet_;
    while (!q.empty() && q.top()->key <= upTo) {
        RoutineState* s = q.pop();
        s->queue = -1;
        if (dueInPass(*s))
            admit(*s);
        else
            notYet.push_back(s);  // its time is up, but it waits for a later frame
    }
}

void RoutineScheduler::beginPass(bool endOfFrame, double gameTime, double realTime,
                                 long long frame) {
    pass_.endOfFrame = endOfFrame;
    pass_.gameTime = gameTime;
    pass_.realTime = realTime;
    pass_.frame = frame;
    pass_.last = 0;
    pass_.limit = started_;  // routines started during this pass wait for the next frame
    pass_.due.clear();
}

void RoutineScheduler::walkList() {
    size_t n = list_.size();  // routines started during this pass wait for the next frame
    for (size_t i = 0; i < n && i < list_.size(); ++i) {
        auto s = list_[i];
        if (!s || s->done || s->stopped || s->running) continue;
        if (dueInPass(*s)) resume(s);
    }
}

void RoutineScheduler::resumeDue(double gameTime, double realTime, long long frame) {
    beginPass(false, gameTime, realTime, frame);
    if (fullSearch_) {
        walkList();
        return;
    }
    take(kGameTime, gameTime);
    take(kRealTime, realTime);
    take(kNextFrame, static_cast<double>(frame));
    take(kReady, std::numeric_limits<double>::infinity());
    for (RoutineState* s : notYet_) file(*s);
    notYet_.clear();
    walk();
}

void RoutineScheduler::resumeEndOfFrame(long long frame) {
    beginPass(true, 0, 0, frame);
    if (fullSearch_) {
        walkList();
        return;
    }
    take(kEndOfFrame, static_cast<double>(frame));
    walk();
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineState>& state) {
    if (state) stopOne(*state);
}

void RoutineScheduler::stopOne(RoutineState& state) {
    state.stopped = true;
    retire(state);
    // Whoever waits for it is due.
    for (auto& w : state.waiters)
        if (auto s = w.lock())
            if (s->wait.kind == RoutineWait::Kind::Routine && s->wait.other.get() == &state)
                file(*s);
    // A routine that stops itself is destroyed once it has suspended.
    if (!state.running) release(state);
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
    // Costs the routines that went since the last time, not every routine.
    std::vector<RoutineState*> gone = std::move(gone_);
    gone_.clear();
    for (RoutineState* s : gone) {
        if (s->running) {
            gone_.push_back(s);  // stopped itself and still on the stack: next time
            continue;
        }
        auto it = byOwner_.find(s->owner);
        if (it != byOwner_.end()) {
            auto& mine = it->second;
            mine.erase(std::remove(mine.begin(), mine.end(), s), mine.end());
            if (mine.empty()) byOwner_.erase(it);
        }
        auto slot = static_cast<size_t>(s->listSlot);
        s->listSlot = -1;
        ++listHoles_;
        list_[slot].reset();  // may free s
    }
    if (listHoles_ * 2 > list_.size()) compactList();
}

void RoutineScheduler::compactList() {
    size_t out = 0;
    for (auto& s : list_)
        if (s) {
            s->listSlot = static_cast<int>(out);
            list_[out++] = std::move(s);
        }
    list_.resize(out);
    listHoles_ = 0;
}

size_t RoutineScheduler::liveCount() const {
    return static_cast<size_t>(std::count_if(list_.begin(), list_.end(),
                                             [](auto& s) { return s && !s->done && !s->stopped; }));
}

}  // namespace wf
