/*
 * Checks when routines and delayed calls run, in what order, and what ends them. A Timed component
 * leaves a trace as it goes, names in events and a count in ticks, and the fixture steps an engine
 * by hand so that a test can compare the trace with what should have happened by then. Handles and
 * isInvoking() show what is still pending. Starting a routine already runs its first stretch, so
 * some entries are there before the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

using namespace wf;

namespace {

class Timed : public Component {
public:
    std::vector<std::string> events;
    // Raised by both forever() and Tick(), so a test that uses both on one component sees their
    // sum.
    int ticks = 0;

    Routine waitGame(float s) {
        events.push_back("begin");
        co_await waitSeconds(s);
        events.push_back("game");
    }
    Routine waitReal(float s) {
        co_await waitRealtime(s);
        events.push_back("real");
    }
    Routine child() {
        co_await waitSeconds(0.1f);
        events.push_back("child");
    }
    // Awaits a Routine that nobody has started, whereas waitFor() awaits the handle of one already
    // running.
    Routine parent() {
        co_await child();
        events.push_back("parent");
    }
    // Both parameters are taken by value so that they live in the coroutine frame. A reference to
    // the string made from a literal at the call would dangle once the routine resumes in a later
    // frame.
    Routine waitFor(RoutineHandle h, std::string name) {
        co_await h;
        events.push_back(name);
    }
    // Has no end of its own: it goes on until it is stopped or its owner goes.
    Routine forever() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine stopsItself() {
        events.push_back("before");
        // Stopping does not unwind the running body. It carries on to the co_await below, suspends
        // there and is not resumed, so "after" must not appear.
        stopAllRoutines();
        co_await nextFrame();
        events.push_back("after");
    }
    Routine stopAfter(float s, RoutineHandle h) {
        co_await waitSeconds(s);
        events.push_back("stop");
        stopRoutine(h);
        // Keeps the stopper itself waiting for the rest of the test instead of finishing right
        // after the stop.
        co_await waitSeconds(100);
    }
    void Tick() { ++ticks; }
    void Once() { events.push_back("once"); }
    void A() {
        events.push_back("A");
        cancelInvoke("C");
    }
    void B() { events.push_back("B"); }
    void C() { events.push_back("C"); }
    void D() { events.push_back("D"); }
    void R() { events.push_back("R"); }
    // invoke() and startRoutine() with a string find their target through these names, so a method
    // missing here cannot be started by name.
    static void describe(TypeBuilder<Timed>& t) {
        t.op("Tick", &Timed::Tick).op("Once", &Timed::Once).routine("forever", &Timed::forever);
        t.op("A", &Timed::A).op("B", &Timed::B).op("C", &Timed::C).op("D", &Timed::D);
        t.op("R", &Timed::R);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::global().add<Timed>("Timed");
        obj = &engine.scene().createObject("T");
        t = obj->addComponent<Timed>();
    }
    // Rounds to whole frames of 1/60 s: 0.1 gives 6, and 0.55 gives 33 (33.5 cut down).
    void seconds(float s) {
        int frames = static_cast<int>(s * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.frame(1.0f / 60.0f);
    }
    Engine engine;
    // Both point at objects the scene owns, so neither may be used once a test has destroyed obj
    // and run a frame.
    GameObject* obj = nullptr;
    Timed* t = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWait) {
    t->startRoutine(t->waitGame(0.5f));
    EXPECT_EQ(t->events, (std::vector<std::string>{"begin"}));
    seconds(0.4f);
    EXPECT_EQ(t->events.size(), 1u);
    seconds(0.2f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"begin", "game"}));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsAndDelayedCallsButNotFramesOrRealWaits) {
    t->startRoutine(t->waitGame(0.1f));
    t->startRoutine(t->waitReal(0.1f));
    t->invoke("Once", 0.1f);
    t->startRoutine("forever");
    engine.time().timeScale = 0;
    int before = t->ticks;
    seconds(1.0f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"begin", "real"}));
    // The second above is 60 frames, and forever() ticks once in each whatever the time scale.
    EXPECT_GT(t->ticks, before + 50) << "every-frame routines still run";
    EXPECT_TRUE(t->isInvoking("Once"));
    engine.time().timeScale = 1;
    seconds(0.2f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"begin", "real", "game", "once"}));
    EXPECT_FALSE(t->isInvoking());
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItToFinish) {
    t->startRoutine(t->parent());
    seconds(0.2f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, StopOneStopAllAndDeathWithTheComponent) {
    auto h = t->startRoutine(t->forever());
    seconds(0.1f);
    t->stopRoutine(h);
    EXPECT_FALSE(h.running());
    int ticks = t->ticks;
    seconds(0.1f);
    EXPECT_EQ(t->ticks, ticks);

    t->startRoutine(t->stopsItself());
    seconds(0.1f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"before"}));

    auto h2 = t->startRoutine(t->forever());
    engine.scene().destroy(*obj);
    engine.frame();
    EXPECT_FALSE(h2.running());
    // Also covers the two routines stopped earlier in this test: none of them may linger in the
    // scheduler.
    EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesButNotItsDelayedCalls) {
    auto h = t->startRoutine(t->forever());
    t->invoke("Once", 0.05f);
    obj->setActive(false);
    EXPECT_FALSE(h.running());
    seconds(0.1f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"once"}));
}

TEST_F(RoutineTest, RepeatingCallsAndCancel) {
    t->invokeRepeating("Tick", 0.1f, 0.1f);
    // Runs fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Looking at 0.55, midway between two runs,
    // keeps rounding of the frame times from changing the count.
    seconds(0.55f);
    EXPECT_EQ(t->ticks, 5);
    t->cancelInvoke();
    EXPECT_FALSE(t->isInvoking("Tick"));
    seconds(0.3f);
    EXPECT_EQ(t->ticks, 5);
}

TEST_F(RoutineTest, SeveralWaitingForOneRoutineGoOnInTheOrderTheyStarted) {
    auto h = t->startRoutine(t->child());
    for (const char* name : {"first", "second", "third"}) t->startRoutine(t->waitFor(h, name));
    seconds(0.2f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"child", "first", "second", "third"}));
}

TEST_F(RoutineTest, StoppingAnAwaitedRoutineLetsWaitersStartedAfterTheStopperGoOnAtOnce) {
    auto target = t->startRoutine(t->waitGame(100));
    t->startRoutine(t->waitFor(target, "before"));
    t->startRoutine(t->stopAfter(0.05f, target));
    t->startRoutine(t->waitFor(target, "after"));
    // Drops the "begin" that waitGame() recorded when it started, so the loop below ends at the
    // first event after it.
    t->events.clear();
    // Stops right after the frame in which the stopper ran, about the third, so the first check
    // sees that frame alone. The limit of 10 ends the loop if nothing happens.
    for (int i = 0; i < 10 && t->events.empty(); ++i) engine.frame(1.0f / 60.0f);
    // The routine phase goes through the routines in start order: the one started before the
    // stopper has been passed already and goes on in the next frame.
    EXPECT_EQ(t->events, (std::vector<std::string>{"stop", "after"}));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"stop", "after", "before"}));
}

TEST_F(RoutineTest, CallsDueTogetherRunInTheOrderAddedAndOneCancelledMeanwhileDoesNot) {
    t->invoke("B", 0.1f);
    t->invoke("A", 0.1f);  // cancels C
    t->invoke("C", 0.1f);
    t->invoke("D", 0.05f);
    t->invokeRepeating("R", 0.05f, 0.05f);
    // One long frame makes all five due at once. They run by due time, then in the order added: D
    // and R at 0.05, B and A at 0.1. C would follow, but A has cancelled it by then.
    engine.frame(0.2f);
    // R is behind by then: it catches up one run per frame.
    EXPECT_EQ(t->events, (std::vector<std::string>{"D", "R", "B", "A"}));
    EXPECT_FALSE(t->isInvoking("C"));
    // Frames of no length bring nothing new due, so the two further R entries are its overdue runs
    // for 0.1 and 0.15 s.
    engine.frame(0.0f);
    engine.frame(0.0f);
    EXPECT_EQ(t->events, (std::vector<std::string>{"D", "R", "B", "A", "R", "R"}));
}

TEST_F(RoutineTest, StoppingOrCancellingOneOwnerLeavesTheOthersRunning) {
    GameObject& otherObj = engine.scene().createObject("U");
    Timed* other = otherObj.addComponent<Timed>();
    // Routines that already finished and were dropped between frames do not confuse the stop.
    t->startRoutine(t->child());
    seconds(0.2f);
    auto mine = t->startRoutine(t->forever());
    auto theirs = other->startRoutine(other->forever());
    // Both owners repeat a call of the same name, so ending one by name alone, without regard to
    // its owner, would show up below.
    t->invokeRepeating("Tick", 0.1f, 0.1f);
    other->invokeRepeating("Tick", 0.1f, 0.1f);
    other->invoke("Once", 0.1f);

    other->cancelInvoke("Once");
    EXPECT_TRUE(other->isInvoking("Tick"));
    EXPECT_FALSE(other->isInvoking("Once"));
    t->stopAllRoutines();
    EXPECT_FALSE(mine.running());
    EXPECT_TRUE(theirs.running());

    engine.scene().destroy(*obj);
    engine.frame();
    EXPECT_TRUE(theirs.running());
    EXPECT_TRUE(other->isInvoking("Tick"));
    const int ticks = other->ticks;
    seconds(0.25f);
    EXPECT_GT(other->ticks, ticks + 10);  // every frame's tick and the repeating call
    EXPECT_TRUE(other->events.empty());
    // A new routine of the survivor after all that is stopped with it.
    auto again = other->startRoutine(other->forever());
    other->stopAllRoutines();
    EXPECT_FALSE(again.running());
    EXPECT_FALSE(theirs.running());
}

TEST_F(RoutineTest, UnknownOperationOrRoutineIsLoggedNotRun) {
    LogCapture log;
    t->invoke("Missing", 0.1f);
    // The handle that comes back is empty and tests false. This call and the invoke() above log
    // one error each, and nothing is queued.
    EXPECT_FALSE(t->startRoutine("missing"));
    EXPECT_FALSE(t->isInvoking());
    EXPECT_EQ(log.countLevel(LogLevel::Error), 2);
}

}  // namespace
