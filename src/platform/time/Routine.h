#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects/Object.h"
#include "platform/time/SlotHeap.h"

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
    // The scheduler's bookkeeping: which of its queues holds this routine and where.
    int queue = -1;
    int slot = -1;
    double key = 0;  // what that queue orders by (a time or a frame)
    int listSlot = -1;
    bool gone = false;  // finished or stopped, waiting for collect()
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

// Runs every routine in start order; owned by the engine. Waiting routines sit in queues by
// what they wait for, so that a frame costs the routines that are due, not every routine.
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
    // Looks at every routine each frame instead of keeping the waiting ones queued: slower, and
    // kept so that tests can hold the queues to what the plain search does.
    void useFullSearch(bool on) { fullSearch_ = on; }

private:
    // Game-time and real-time waits ordered by the time, frame waits by the frame, routines whose
    // awaited routine is over by start order; ties go by start order.
    enum Queue { kGameTime, kRealTime, kNextFrame, kEndOfFrame, kReady, kQueues, kInPass };
    struct Sooner {
        bool operator()(const RoutineState& a, const RoutineState& b) const {
            return a.key < b.key || (a.key == b.key && a.serial < b.serial);
        }
    };
    using WaitQueue = SlotHeap<RoutineState, &RoutineState::slot, Sooner>;
    // One walk over the due routines in start order (resumeDue or resumeEndOfFrame).
    struct Pass {
        bool endOfFrame = false;
        double gameTime = 0;
        double realTime = 0;
        long long frame = 0;
        std::uint64_t last = 0;          // start order of the routine seen last
        std::uint64_t limit = 0;         // routines started during the walk wait for the next one
        std::vector<RoutineState*> due;  // a heap, earliest start first
    };

    void resume(const std::shared_ptr<RoutineState>& state);
    void finish(RoutineState& state);
    void stopOne(RoutineState& state);
    // Destroys the frame of a routine that is over and lets go of what it waited for.
    void release(RoutineState& state);
    void retire(RoutineState& state);
    // Whether the running walk would resume this routine now.
    bool dueInPass(const RoutineState& s) const;
    // Files a suspended routine under what it waits for (or into the running walk).
    void file(RoutineState& s);
    void unfile(RoutineState& s);
    void admit(RoutineState& s);
    void beginPass(bool endOfFrame, double gameTime, double realTime, long long frame);
    // Moves the routines of a queue whose key is at most `upTo` into the walk.
    void take(int queue, double upTo);
    void walk();
    void walkList();  // the plain search, in start order
    void compactList();

    std::vector<std::shared_ptr<RoutineState>> list_;  // start order; nulls once collected
    std::size_t listHoles_ = 0;
    // Each owner's routines in start order, so that stopping them costs what they are.
    std::unordered_map<const Component*, std::vector<RoutineState*>> byOwner_;
    WaitQueue queues_[kQueues];
    Pass pass_;
    bool walking_ = false;
    std::vector<RoutineState*> notYet_;
    std::vector<RoutineState*> gone_;  // finished or stopped since the last collect()
    std::uint64_t started_ = 0;
    bool fullSearch_ = false;
};

}  // namespace wf
