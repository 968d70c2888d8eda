#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects/Object.h"

namespace wf {

class Component;
struct RoutineState;

// A resumable routine: a C++20 coroutine started by a component, e.g.
//   Routine Counter::CountTo(int amount) { ...; co_await waitSeconds(0.5f); ... }
class Routine {
public:
    struct promise_type {
        promise_type() = default;  // g++ 12 would otherwise fill the promise from the arguments
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        RoutineState* state = nullptr;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine inside another one starts it for the same component and waits for it.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle h_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Routine };
    Kind kind = Kind::None;
    double until = 0;           // GameTime / RealTime
    long long afterFrame = -1;  // never resumed in a frame before this one
    std::shared_ptr<RoutineState> other;
};

struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Component* owner = nullptr;
    std::uint64_t serial = 0;  // start order
    std::shared_ptr<Liveness> ownerLife;
    Routine::Handle handle;
    RoutineWait wait;
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool awaited = false;  // another routine waits for this one
    std::vector<std::weak_ptr<RoutineState>> waiters;
};

// Names one started routine; reads as not running once it finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopped;
    }
    std::shared_ptr<RoutineState> state() const { return state_.lock(); }
    explicit operator bool() const { return !state_.expired(); }

    // Awaiting a handle waits until that routine has finished.
    struct Awaiter {
        std::shared_ptr<RoutineState> target;
        bool await_ready() const noexcept { return !target || target->done || target->stopped; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_.lock()}; }

private:
    std::weak_ptr<RoutineState> state_;
};

struct Routine::Awaiter {
    Routine inner;
    std::shared_ptr<RoutineState> target;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits, to be used with co_await inside a routine.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Game seconds: frozen while the time scale is 0. Always resumes in a later frame.
WaitAwaiter waitSeconds(float seconds);
// Real seconds, regardless of the time scale.
WaitAwaiter waitRealtime(float seconds);
// Resumes in the routine phase of the next frame.
WaitAwaiter nextFrame();
// Resumes after this frame has been drawn.
WaitAwaiter endOfFrame();

// Runs every routine in start order; owned by the engine.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    // Resumes every routine whose game-time, real-time, next-frame or routine wait is over.
    void resumeDue(double gameTime, double realTime, long long frame);
    // Resumes the routines waiting for the end of this frame.
    void resumeEndOfFrame(long long frame);
    void stop(const std::shared_ptr<RoutineState>& state);
    void stopAll(const Component& owner);
    // Drops finished and stopped routines (between phases).
    void collect();
    size_t liveCount() const;

private:
    void resume(const std::shared_ptr<RoutineState>& state);
    void finish(RoutineState& state);
    void stopOne(RoutineState& state);
    std::vector<std::shared_ptr<RoutineState>> list_;
    // Each owner's routines in start order, so that stopping them costs what they are.
    std::unordered_map<const Component*, std::vector<RoutineState*>> byOwner_;
    std::uint64_t started_ = 0;
};

}  // namespace wf
