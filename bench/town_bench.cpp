// The whole town per frame (minds, navigation, animation, physics) against a bare DetourCrowd
// update with the same agents on the same mesh, measured frame for frame in the same run. The
// town is the shipped scene with 100 or 1,000 citizens, run until every citizen is made; the bare
// crowd then gets a copy of each citizen's agent (position, settings) and its current target, and
// the targets are copied again every few seconds, so both walk the same streets. Counters: each
// one's milliseconds per frame and the ratio town / bare. Build in release to read them.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/Global.h"
#include "crowd/population/NeighbourScan.h"
#include "game/GameSetup.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"

namespace {

constexpr int kCopyTargetsEvery = 120;  // frames

struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

void BM_TownAgainstBareCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    wf::LogCapture quiet;  // the town's log lines are not the benchmark's output
    registerGameTypes();
    wf::Random::seed(3);
    Crowd::CitizenFactory::resetAll();
    Crowd::Global::resetAll();
    Crowd::FactoryWorld::agentsOverride = n;
    auto engine = std::make_unique<wf::Engine>();
    installEngineSystems(*engine);
    if (!engine->scenes().loadNow("Town")) {
        state.SkipWithError("the Town scene does not load");
        return;
    }
    const float frame = static_cast<float>(engine->config().headlessFrameTime);
    // Citizens come one every 0.05 s; a second more lets the last ones start walking.
    const int warmUp = static_cast<int>((0.05f * static_cast<float>(n) + 1.0f) / frame);
    for (int f = 0; f < warmUp; ++f) engine->frame();

    auto* nav = engine->system<wf::NavigationSystem>();
    dtCrowd* ours = nav->detourCrowd();
    std::unique_ptr<dtCrowd, CrowdFree> bare(dtAllocCrowd());
    bare->init(ours->getAgentCount(), 0.5f, nav->detourMesh());
    for (int i = 0; i < 4; ++i)
        bare->setObstacleAvoidanceParams(i, ours->getObstacleAvoidanceParams(i));
    std::vector<std::pair<int, int>> pairs;  // our slot, bare slot
    for (int i = 0; i < ours->getAgentCount(); ++i) {
        const dtCrowdAgent* ag = ours->getAgent(i);
        if (!ag || !ag->active) continue;
        pairs.emplace_back(i, bare->addAgent(ag->npos, &ag->params));
    }
    auto copyTargets = [&] {
        for (auto [mine, theirs] : pairs) {
            const dtCrowdAgent* ag = ours->getAgent(mine);
            if (theirs >= 0 && ag->active && ag->targetRef)
                bare->requestMoveTarget(theirs, ag->targetRef, ag->targetPos);
        }
    };
    copyTargets();
    for (int i = 0; i < 30; ++i) bare->update(frame, nullptr);  // past the first path requests

    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, townSeconds = 0;
    long long frames = 0;
    const long long builds0 = Crowd::NeighbourScan::gridBuilds();
    for (auto _ : state) {
        if (++frames % kCopyTargetsEvery == 0) copyTargets();
        const auto t0 = Clock::now();
        bare->update(frame, nullptr);
        const auto t1 = Clock::now();
        engine->frame();
        const auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        const double town = std::chrono::duration<double>(t2 - t1).count();
        townSeconds += town;
        state.SetIterationTime(town);
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(pairs.size());
    state.counters["grid_builds_per_frame"] =
        static_cast<double>(Crowd::NeighbourScan::gridBuilds() - builds0) / count;
    state.counters["bare_ms"] = bareSeconds / count * 1e3;
    state.counters["town_ms"] = townSeconds / count * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? townSeconds / bareSeconds : 0;
    bare.reset();
    engine.reset();
    Crowd::FactoryWorld::agentsOverride.reset();
    Crowd::CitizenFactory::resetAll();
}
BENCHMARK(BM_TownAgainstBareCrowd)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

}  // namespace
