/*
 * Builds a small world of objects whose Busy components draw their random choices from the one
 * generator in World and write their steps to its log. runWorld sets the world up, drives it
 * through 200 frames and returns the log, and the test compares the logs of two runs of one seed.
 * As the draws share one sequence, a step that runs out of order also changes the choices after
 * it, so the first unequal entry is the one to look at.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

using namespace wf;

// Random worlds of routines and delayed calls, each run twice: with the engine's queues and with
// the plain search over every routine and call. Whatever the world does, both runs must resume
// and call the same things in the same order in the same frames.
namespace {

class Busy;

struct World {
    // The search mode is set before any routine or call exists, so a run keeps to one mode from
    // start to end.
    explicit World(unsigned seed, bool fullSearch) : rng(seed) {
        engine.routines().useFullSearch(fullSearch);
        engine.invoker().useFullSearch(fullSearch);
    }
    // n must not be 0. A seed fixes the sequence, so two runs get the same numbers as long as they
    // ask in the same order.
    std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng() % n); }
    float delay() {
        // Repeated values make routines and calls fall due at the very same time.
        static constexpr float kDelays[] = {0.0f, 0.0f, 0.01f, 0.02f, 0.05f, 0.1f, 0.25f};
        return kDelays[pick(std::size(kDelays))];
    }
    // With the frame number in the entry, a step that keeps its order but comes a frame late still
    // differs, as "r4.2 f17" does from "r4.2 f18".
    void note(const std::string& what) {
        log.push_back(what + " f" + std::to_string(engine.time().frameCount));
    }

    // Declared first and so destroyed last, after the handles to its routines are gone.
    Engine engine;
    std::mt19937 rng;
    std::vector<Busy*> busy;
    std::vector<GameObject*> objects;
    // Handles are not removed when their routines end, so a step may pick one that is finished, or
    // its own.
    std::vector<RoutineHandle> handles;
    std::vector<std::string> log;
    int routines = 0;
};

// Its routines and its two named operations act on randomly picked members of World::busy, so
// routines start and stop, and objects fall asleep, from inside other routines and calls.
class Busy : public Component {
public:
    World* world = nullptr;
    int id = 0;

    void startOne() {
        // The count does not go down when a routine ends, so 120 is the limit for the whole run,
        // not for routines alive at once.
        if (world->routines >= 120 || !gameObject().activeInHierarchy()) return;
        // The routine runs its first step inside startRoutine. If that step starts another
        // routine, the inner handle is stored first, so the order of handles need not follow the
        // routine numbers.
        world->handles.push_back(startRoutine(life(world->routines++)));
    }

    // Takes one random action per step until it draws 11, which falls to the default branch and
    // ends the routine. Each other branch waits on something before the next step.
    Routine life(int n) {
        const std::string me = "r" + std::to_string(n);
        for (int step = 0;; ++step) {
            World& w = *world;
            w.note(me + "." + std::to_string(step));
            // The very first routine runs before its handle is kept.
            std::size_t choice = w.handles.empty() ? 3 : w.pick(12);
            switch (choice) {
                case 0:
                case 1:
                    co_await waitSeconds(w.delay());
                    break;
                case 2:
                    co_await waitRealtime(w.delay());
                    break;
                case 3:
                    co_await nextFrame();
                    break;
                case 4:
                    co_await endOfFrame();
                    break;
                case 5:
                    co_await w.handles[w.pick(w.handles.size())];
                    break;
                case 6:
                    co_await child(me);
                    break;
                case 7:
                    // The pick may be this routine's own handle, which makes it ask for its own
                    // stop while it is running.
                    w.engine.routines().stop(w.handles[w.pick(w.handles.size())].state());
                    co_await waitSeconds(w.delay());
                    break;
                case 8:
                    w.busy[w.pick(w.busy.size())]->startOne();
                    co_await nextFrame();
                    break;
                case 9:
                    w.busy[w.pick(w.busy.size())]->callSomething();
                    co_await waitSeconds(w.delay());
                    break;
                case 10:
                    w.busy[w.pick(w.busy.size())]->upset();
                    co_await nextFrame();
                    break;
                default:
                    co_return;
            }
        }
    }
    // The name is passed by value so that the coroutine holds its own copy across the wait; a
    // reference would depend on the caller's string staying alive.
    Routine child(std::string parent) {
        world->note(parent + " child");
        co_await waitSeconds(world->delay());
        world->note(parent + " child done");
    }

    void callSomething() {
        World& w = *world;
        static constexpr const char* kOps[] = {"Ping", "Pong"};
        const char* op = kOps[w.pick(2)];
        switch (w.pick(4)) {
            case 0:
            case 1:
                invoke(op, w.delay());
                break;
            case 2:
                // The first delay and the interval are drawn separately, and either may be 0.
                invokeRepeating(op, w.delay(), w.delay());
                break;
            default:
                if (w.pick(2))
                    cancelInvoke(op);
                else
                    cancelInvoke();
        }
    }
    // Stops an owner's routines, or sends its object to sleep or wakes it.
    void upset() {
        World& w = *world;
        // One time in three the component's own routines are stopped, possibly including the one
        // that called this. Otherwise a random object is switched over.
        if (w.pick(3) == 0) {
            stopAllRoutines();
            return;
        }
        GameObject* o = w.objects[w.pick(w.objects.size())];
        o->setActive(!o->activeSelf());
    }

    // May add calls and routines while the engine is working through delayed calls, so additions
    // made in the middle of that work are compared as well.
    void Ping() {
        world->note("ping" + std::to_string(id));
        if (world->pick(3) == 0) world->busy[world->pick(world->busy.size())]->callSomething();
        if (world->pick(4) == 0) world->busy[world->pick(world->busy.size())]->startOne();
    }
    void Pong() {
        world->note("pong" + std::to_string(id));
        if (world->pick(4) == 0) world->busy[world->pick(world->busy.size())]->upset();
    }
    // invoke is given these operations by name, so the names must match those in kOps.
    static void describe(TypeBuilder<Busy>& t) {
        t.op("Ping", &Busy::Ping).op("Pong", &Busy::Pong);
    }
};

std::vector<std::string> runWorld(unsigned seed, bool fullSearch) {
    World w(seed, fullSearch);
    for (int i = 0; i < 6; ++i) {
        GameObject& o = w.engine.scene().createObject("B" + std::to_string(i));
        w.objects.push_back(&o);
        // Two components on some objects: one owner's routines stop while the other's go on.
        for (int k = 0; k < 1 + i % 2; ++k) {
            // B1, B3 and B5 get two, which makes nine components on six objects.
            auto* b = o.addComponent<Busy>();
            // In a live scene awake runs inside addComponent, before this line, so a Busy hook of
            // that kind could not use world.
            b->world = &w;
            b->id = static_cast<int>(w.busy.size());
            w.busy.push_back(b);
        }
    }
    for (int i = 0; i < 12; ++i) w.busy[w.pick(w.busy.size())]->startOne();
    for (int i = 0; i < 8; ++i) w.busy[w.pick(w.busy.size())]->callSomething();
    // A frame of 0 lets no time pass, while one of 0.1 can bring waits of 0.01, 0.02 and 0.05 due
    // together.
    static constexpr float kFrames[] = {1 / 60.0f, 1 / 60.0f, 1 / 30.0f, 0.0f, 0.1f};
    for (int f = 0; f < 200; ++f) {
        if (w.pick(25) == 0) {
            // A still or fast game clock sets game-time waits apart from real-time ones.
            static constexpr float kScales[] = {0.0f, 1.0f, 2.0f};
            w.engine.time().timeScale = kScales[w.pick(3)];
        }
        if (w.pick(10) == 0) w.busy[w.pick(w.busy.size())]->callSomething();
        if (w.pick(20) == 0) {
            // Sleeping objects wake again now and then so that the world does not run down.
            for (GameObject* o : w.objects) o->setActive(true);
            w.busy[w.pick(w.busy.size())]->startOne();
        }
        w.engine.frame(kFrames[w.pick(std::size(kFrames))]);
    }
    return w.log;
}

TEST(DueOrder, QueuedRoutinesAndCallsRunAsThePlainSearchRunsThem) {
    TypeRegistry::global().add<Busy>("DueOrderBusy");
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<std::string> queued = runWorld(seed, false);
        std::vector<std::string> plain = runWorld(seed, true);
        // Two nearly empty logs would agree without having compared much.
        ASSERT_GT(plain.size(), 200u) << "the world should keep busy";
        // The loop below indexes both logs by the length of plain, so the lengths must agree
        // first.
        ASSERT_EQ(queued.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(queued[i], plain[i]) << "entry " << i;
    }
}

}  // namespace
