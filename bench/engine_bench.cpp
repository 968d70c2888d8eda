// Frame cost of components with an every-frame hook, and of routines and delayed calls that
// mostly wait, against a bare loop making the same virtual calls over as many objects, measured
// in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace {

class Spinner : public wf::Component {
public:
    void update() override { angle += 1.0f; }
    float angle = 0;
};

class Idle : public wf::Component {};

constexpr int kComponents = 10000;

// The floor: the same number of virtual update calls on heap objects, nothing else.
void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<wf::Component>> items;
    for (int i = 0; i < kComponents; ++i) items.push_back(std::make_unique<Spinner>());
    for (auto _ : state) {
        for (auto& c : items) c->update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(kComponents),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualLoop);

// A whole engine frame with 10,000 updating components, plus 10,000 that override nothing
// (they must cost nothing per frame).
void BM_EngineFrame(benchmark::State& state) {
    wf::Engine engine;
    for (int i = 0; i < kComponents; ++i) {
        auto& o = engine.scene().createObject("o");
        o.addComponent<Spinner>();
        o.addComponent<Idle>();
    }
    engine.frame();
    for (auto _ : state) {
        engine.frame(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(kComponents),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineFrame);

// Wakes every few game seconds, and rings now and then.
class Sleeper : public wf::Component {
public:
    wf::Routine doze(float seconds) {
        for (;;) {
            ++woken;
            co_await wf::waitSeconds(seconds);
        }
    }
    void Chime() { ++chimes; }
    static void describe(wf::TypeBuilder<Sleeper>& t) { t.op("Chime", &Sleeper::Chime); }
    long long woken = 0;
    long long chimes = 0;
};

// 10,000 components, each with a routine waiting 1 to 4 game seconds at a time, and half of them
// with a call repeating as seldom: a frame has few of them due. Against the floor's virtual loop
// over as many objects, timed frame for frame in the same run. Argument 1: the scheduler and the
// invoker search every routine and call instead of keeping them queued by due time.
void BM_WaitingRoutinesAndCalls(benchmark::State& state) {
    const bool fullSearch = state.range(0) != 0;
    wf::TypeRegistry::global().add<Sleeper>("BenchSleeper");
    wf::Engine engine;
    engine.routines().useFullSearch(fullSearch);
    engine.invoker().useFullSearch(fullSearch);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> seconds(1.0f, 4.0f);
    std::vector<Sleeper*> sleepers;
    std::vector<std::unique_ptr<wf::Component>> bare;
    for (int i = 0; i < kComponents; ++i) {
        auto* s = engine.scene().createObject("s").addComponent<Sleeper>();
        s->startRoutine(s->doze(seconds(rng)));
        if (i % 2 == 0) s->invokeRepeating("Chime", seconds(rng), seconds(rng));
        sleepers.push_back(s);
        bare.push_back(std::make_unique<Spinner>());
    }
    const float frame = 1.0f / 60.0f;
    engine.frame(frame);
    auto dueSoFar = [&sleepers] {
        long long n = 0;
        for (const Sleeper* s : sleepers) n += s->woken + s->chimes;
        return n;
    };
    const long long due0 = dueSoFar();

    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, frameSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (auto& c : bare) c->update();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        engine.frame(frame);
        const auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double step = std::chrono::duration<double>(t2 - t1).count();
        frameSeconds += step;
        state.SetIterationTime(step);
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["due_per_frame"] = static_cast<double>(dueSoFar() - due0) / count;
    state.counters["bare_us"] = bareSeconds / count * 1e6;
    state.counters["frame_us"] = frameSeconds / count * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? frameSeconds / bareSeconds : 0;
}
BENCHMARK(BM_WaitingRoutinesAndCalls)
    ->ArgName("full_search")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
