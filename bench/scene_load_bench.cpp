// Building scene files: a chain of objects nested in one another costs per object what the
// same number of sibling objects costs (no per-level copy, no recursion), against parsing the
// same text as the floor, measured in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/SceneLoader.h"

namespace {

// {"objects": [{"name": "n", "children": [{"name": "n", "children": [ ... ]}]}]}, `depth` levels.
std::string nested(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i)
        s += "{\"name\": \"n\", \"position\": [0, 1, 0], \"children\": [";
    s += "{\"name\": \"leaf\"}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// The same number of objects side by side.
std::string siblings(int count) {
    std::string s = "{\"objects\": [{\"name\": \"root\", \"children\": [";
    for (int i = 0; i < count; ++i) s += "{\"name\": \"n\", \"position\": [0, 1, 0]}, ";
    return s + "{\"name\": \"leaf\"}]}]}";
}

void build(benchmark::State& state, const std::string& text) {
    wf::Engine engine;
    for (auto _ : state) {
        wf::Json j = wf::Json::parse(text);
        wf::Scene scene(engine, "Bench", 0);
        auto error = wf::SceneLoader::build(scene, j, "bench.json", &engine.resources());
        if (error) state.SkipWithError(error->c_str());
        benchmark::DoNotOptimize(scene.objects().size());
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: parsing the nested text alone.
void BM_ParseNested(benchmark::State& state) {
    std::string text = nested(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(wf::Json::parse(text).size());
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseNested)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_BuildSiblings(benchmark::State& state) {
    build(state, siblings(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildSiblings)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_BuildNested(benchmark::State& state) {
    build(state, nested(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildNested)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
