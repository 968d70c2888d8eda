// Frame cost of components with an every-frame hook, against a bare loop making the same
// virtual calls over the same objects, measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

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

}  // namespace
