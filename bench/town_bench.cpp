// The whole town per frame (minds, navigation, animation, physics) against a bare DetourCrowd
// update with the same agents on the same mesh, measured frame for frame in the same run. The
// town is the shipped scene with 100 or 1,000 citizens, run until every citizen is made; the bare
// crowd then gets a copy of each citizen's agent (position, settings) and its current target, and
// the targets are copied again every few seconds, so both walk the same streets. Counters: each
// one's milliseconds per frame and the ratio town / bare. Build in release to read them.
//
// The machines are shared: another program's burst of work lands on some frames of one side and
// not the other. So the run is also cut into spans of one target copy each, and
// `ratio_median` is the median of the spans' ratios, which such bursts move little; `ratio` is
// the whole run's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "TownBench.h"
#include "crowd/population/NeighbourScan.h"

namespace {

constexpr int kCopyTargetsEvery = 120;  // frames

void BM_TownAgainstBareCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    benchtown::Town town(n);
    if (!town.ok()) {
        state.SkipWithError("the Town scene does not load");
        return;
    }
    const float frame = town.frameTime();
    // Citizens come one every 0.05 s; a second more lets the last ones start walking.
    town.untilMade(n);
    wf::Engine* engine = &town.engine();

    benchtown::BareCrowd bare(town.nav());
    for (int i = 0; i < 30; ++i) bare.update(frame);  // past the first path requests

    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, townSeconds = 0;
    double spanBare = 0, spanTown = 0;
    std::vector<double> spanRatios;
    long long frames = 0;
    const long long builds0 = Crowd::NeighbourScan::gridBuilds();
    for (auto _ : state) {
        if (++frames % kCopyTargetsEvery == 0) {
            bare.copyTargets();
            if (spanBare > 0) spanRatios.push_back(spanTown / spanBare);
            spanBare = spanTown = 0;
        }
        const auto t0 = Clock::now();
        bare.update(frame);
        const auto t1 = Clock::now();
        engine->frame();
        const auto t2 = Clock::now();
        const double floor = std::chrono::duration<double>(t1 - t0).count();
        const double step = std::chrono::duration<double>(t2 - t1).count();
        bareSeconds += floor;
        townSeconds += step;
        spanBare += floor;
        spanTown += step;
        state.SetIterationTime(step);
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(bare.agents());
    state.counters["grid_builds_per_frame"] =
        static_cast<double>(Crowd::NeighbourScan::gridBuilds() - builds0) / count;
    state.counters["bare_ms"] = bareSeconds / count * 1e3;
    state.counters["town_ms"] = townSeconds / count * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? townSeconds / bareSeconds : 0;
    if (!spanRatios.empty()) {
        auto mid = spanRatios.begin() + static_cast<std::ptrdiff_t>(spanRatios.size() / 2);
        std::nth_element(spanRatios.begin(), mid, spanRatios.end());
        state.counters["ratio_median"] = *mid;
        state.counters["spans"] = static_cast<double>(spanRatios.size());
    }
}
BENCHMARK(BM_TownAgainstBareCrowd)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(10.0);

}  // namespace
