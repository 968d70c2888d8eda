#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

using namespace wf;

// However a routine ends, its state and its coroutine frame go with it: routines left waiting in
// every kind of wait (game and real time, the next frame, the end of the frame, a child, another
// routine, each other, themselves, a time that is not a number) are ended each way a game ends
// them, and none of their states or frames may stay behind.
namespace {

// Lives in a routine's frame and counts the frames still there.
struct FrameMark {
    explicit FrameMark(int* live) : live(live) { ++*live; }
    ~FrameMark() { --*live; }
    FrameMark(const FrameMark&) = delete;
    FrameMark& operator=(const FrameMark&) = delete;
    int* live;
};

class Waiter : public Component {
public:
    int* frames = nullptr;

    Routine game() {
        FrameMark m(frames);
        co_await waitSeconds(100);
    }
    Routine real() {
        FrameMark m(frames);
        co_await waitRealtime(100);
    }
    Routine everyFrame() {
        FrameMark m(frames);
        for (;;) co_await nextFrame();
    }
    Routine everyFrameEnd() {
        FrameMark m(frames);
        for (;;) co_await endOfFrame();
    }
    Routine never() {
        FrameMark m(frames);
        co_await waitSeconds(std::nanf(""));
    }
    Routine parent() {
        FrameMark m(frames);
        co_await game();
    }
    // `h` is filled in once this routine has started: it is awaited from the next frame on.
    Routine awaits(const RoutineHandle* h) {
        FrameMark m(frames);
        co_await nextFrame();
        co_await *h;
    }
};

// One component with a routine in each kind of wait, two frames in.
struct Waiting {
    static constexpr int kFrames = 11;  // the child's too

    explicit Waiting(bool fullSearch) {
        engine = std::make_unique<Engine>();
        engine->routines().useFullSearch(fullSearch);
        obj = &engine->scene().createObject("W");
        w = obj->addComponent<Waiter>();
        w->frames = &frames;
        handles[0] = w->startRoutine(w->game());
        handles[1] = w->startRoutine(w->real());
        handles[2] = w->startRoutine(w->everyFrame());
        handles[3] = w->startRoutine(w->everyFrameEnd());
        handles[4] = w->startRoutine(w->never());
        handles[5] = w->startRoutine(w->parent());
        handles[6] = w->startRoutine(w->awaits(&handles[0]));  // another routine
        handles[7] = w->startRoutine(w->awaits(&handles[7]));  // itself
        handles[8] = w->startRoutine(w->awaits(&handles[9]));  // these two each other
        handles[9] = w->startRoutine(w->awaits(&handles[8]));
        engine->frame(1.0f / 60.0f);
        engine->frame(1.0f / 60.0f);
    }

    int frames = 0;  // outlives the engine
    std::unique_ptr<Engine> engine;
    GameObject* obj = nullptr;
    Waiter* w = nullptr;
    std::array<RoutineHandle, 10> handles;
};

TEST(RoutineRelease, EveryWaitingRoutineAndItsFrameAreFreedHoweverItEnds) {
    struct Ending {
        const char* name;
        void (*end)(Waiting&);
        int childLeft;  // the child goes on when only its parent is stopped
    };
    const Ending endings[] = {
        {"each stopped by its handle",
         [](Waiting& x) {
             for (const RoutineHandle& h : x.handles) x.w->stopRoutine(h);
         },
         1},
        {"all stopped by their owner", [](Waiting& x) { x.w->stopAllRoutines(); }, 0},
        {"object put to sleep", [](Waiting& x) { x.obj->setActive(false); }, 0},
        {"owner destroyed", [](Waiting& x) { x.engine->scene().destroy(*x.w); }, 0},
        {"object destroyed", [](Waiting& x) { x.engine->scene().destroy(*x.obj); }, 0},
        {"engine destroyed", [](Waiting& x) { x.engine.reset(); }, 0},
    };
    for (bool fullSearch : {false, true})
        for (const Ending& e : endings) {
            SCOPED_TRACE(std::string(e.name) + (fullSearch ? ", full search" : ", queued"));
            Waiting x(fullSearch);
            ASSERT_EQ(x.frames, Waiting::kFrames);
            for (const RoutineHandle& h : x.handles) ASSERT_TRUE(h.running());
            e.end(x);
            // What was ended goes at the end of the frame.
            if (x.engine) {
                x.engine->frame(1.0f / 60.0f);
                EXPECT_EQ(x.engine->routines().liveCount(), static_cast<size_t>(e.childLeft));
            }
            EXPECT_EQ(x.frames, e.childLeft) << "coroutine frames left";
            for (std::size_t i = 0; i < x.handles.size(); ++i)
                EXPECT_FALSE(x.handles[i]) << "the state of routine " << i << " is still there";
        }
}

// The engine stops every routine as its scenes go, before its scheduler does: a scheduler of
// one's own shows what the scheduler itself frees when routines still wait in it.
TEST(RoutineRelease, ASchedulerGoneWithRoutinesStillWaitingFreesThem) {
    int frames = 0;
    Engine engine;
    Waiter* w = engine.scene().createObject("W").addComponent<Waiter>();
    w->frames = &frames;
    std::array<RoutineHandle, 5> handles;
    {
        RoutineScheduler own;
        handles[0] = own.start(*w, w->game());
        handles[1] = own.start(*w, w->awaits(&handles[0]));
        handles[2] = own.start(*w, w->awaits(&handles[2]));
        handles[3] = own.start(*w, w->awaits(&handles[4]));
        handles[4] = own.start(*w, w->awaits(&handles[3]));
        const long long next = engine.time().frameCount + 1;
        own.resumeDue(0, 0, next);  // on to their awaits
        ASSERT_EQ(frames, 5);
        for (const RoutineHandle& h : handles) ASSERT_TRUE(h.running());
    }
    EXPECT_EQ(frames, 0) << "coroutine frames left";
    for (std::size_t i = 0; i < handles.size(); ++i)
        EXPECT_FALSE(handles[i]) << "the state of routine " << i << " is still there";
}

}  // namespace
