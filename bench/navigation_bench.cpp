// Our navigation agents per frame against a bare DetourCrowd update of the same agents on the
// same mesh. Both worlds run side by side in one benchmark, frame for frame (timed separately),
// so they go through the same phases of the walk and the same machine noise; the counters give
// each one's milliseconds per frame and the ratio ours / bare. Build in release to read them.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRetargetEvery = 240;  // frames between new destinations for everyone

// A small deterministic generator, so both worlds get the same points.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// 100 x 100 m of floor with sixteen 4 x 4 m boxes in a grid.
void field(wf::Scene& s) {
    s.createObject("Floor").addComponent<wf::NavMeshSurface>()->size = {100, 1, 100};
    for (int i = 0; i < 16; ++i) {
        wf::GameObject& box = s.createObject("Box");
        box.transform().setPosition({-37.5f + 25.0f * static_cast<float>(i % 4), 1,
                                     -37.5f + 25.0f * static_cast<float>(i / 4)});
        box.addComponent<wf::NavMeshObstacle>()->size = {4, 2, 4};
    }
}

wf::Vec3 randomPoint(Lcg& rng) {
    for (;;) {
        wf::Vec3 p{rng.next() * 96 - 48, 0, rng.next() * 96 - 48};
        wf::NavMeshHit hit;
        if (wf::NavMesh::samplePosition(p, 1, &hit)) return hit.position;
    }
}

struct CrowdFree {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

void BM_AgentsAgainstBareCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    wf::registerNavigationTypes();
    wf::Engine engine;
    wf::installNavigation(engine);
    engine.scenes().registerScene("Field", field);
    engine.scenes().loadNow("Field");
    auto* nav = engine.system<wf::NavigationSystem>();

    Lcg rng{12345};
    std::vector<wf::NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        wf::GameObject& o = engine.scene().createObject("Agent");
        o.transform().setPosition(randomPoint(rng));
        agents.push_back(o.addComponent<wf::NavMeshAgent>());
    }
    const int rounds = 64;
    std::vector<wf::Vec3> targets;
    for (int i = 0; i < n * rounds; ++i) targets.push_back(randomPoint(rng));

    // The bare world: the same mesh, avoidance settings, agents and targets.
    dtCrowd* ours = nav->detourCrowd();
    std::unique_ptr<dtCrowd, CrowdFree> bare(dtAllocCrowd());
    int capacity = 64;  // as ours grows: doubling from 64
    while (capacity < n) capacity *= 2;
    bare->init(capacity, 0.5f, nav->detourMesh());
    for (int i = 0; i < 4; ++i)
        bare->setObstacleAvoidanceParams(i, ours->getObstacleAvoidanceParams(i));
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    query->init(nav->detourMesh(), 2048);
    std::vector<int> bareSlots;
    for (wf::NavMeshAgent* a : agents) {
        const dtCrowdAgent* ag = nav->crowdAgent(*a);
        bareSlots.push_back(bare->addAgent(ag->npos, &ag->params));
    }
    const float reach[3] = {5, 5, 5};
    auto retarget = [&](int round, bool ourWorld) {
        for (int i = 0; i < n; ++i) {
            const wf::Vec3& t = targets[static_cast<size_t>((round % rounds) * n + i)];
            if (ourWorld) {
                agents[static_cast<size_t>(i)]->setDestination(t);
                continue;
            }
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(&t.x, reach, bare->getFilter(0), &ref, nearest);
            if (ref) bare->requestMoveTarget(bareSlots[static_cast<size_t>(i)], ref, nearest);
        }
    };
    retarget(0, true);
    retarget(0, false);
    for (int i = 0; i < 30; ++i) {  // past the first burst of path requests
        engine.frame(kFrame);
        bare->update(kFrame, nullptr);
    }

    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, ourSeconds = 0;
    long long frame = 30;
    for (auto _ : state) {
        ++frame;
        bool newRound = frame % kRetargetEvery == 0;
        int round = static_cast<int>(frame / kRetargetEvery);
        auto t0 = Clock::now();
        if (newRound) retarget(round, false);
        bare->update(kFrame, nullptr);
        auto t1 = Clock::now();
        if (newRound) retarget(round, true);
        engine.frame(kFrame);
        auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        double mine = std::chrono::duration<double>(t2 - t1).count();
        ourSeconds += mine;
        state.SetIterationTime(mine);
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds / frames * 1e3;
    state.counters["ours_ms"] = ourSeconds / frames * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? ourSeconds / bareSeconds : 0;
}
BENCHMARK(BM_AgentsAgainstBareCrowd)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The nearest-polygon search the walkers' samples go through (a cell index of the mesh) against
// Detour's own findNearestPoly on the same mesh, points and box, timed in the same run. The
// points are on the mesh or up to half a metre above or below it; the argument is the box's
// half size in tenths of a metre (1 m as the walkers' checks, 5 m as a conversation's).
void BM_NearestPolyAgainstDetour(benchmark::State& state) {
    const float reach = static_cast<float>(state.range(0)) / 10.0f;
    wf::registerNavigationTypes();
    wf::Engine engine;
    wf::installNavigation(engine);
    engine.scenes().registerScene("Field", field);
    engine.scenes().loadNow("Field");
    auto* nav = engine.system<wf::NavigationSystem>();
    std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
    query->init(nav->detourMesh(), 2048);
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);

    Lcg rng{777};
    std::vector<wf::Vec3> points;
    for (int i = 0; i < 4096; ++i)
        points.push_back(randomPoint(rng) + wf::Vec3{0, rng.next() - 0.5f, 0});
    const wf::Vec3 box{reach, reach, reach};

    using Clock = std::chrono::steady_clock;
    double plainSeconds = 0, ourSeconds = 0;
    unsigned int sink = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const wf::Vec3& p : points) {
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(&p.x, &box.x, &filter, &ref, nearest);
            sink += ref;
        }
        auto t1 = Clock::now();
        for (const wf::Vec3& p : points) {
            wf::Vec3 nearest;
            sink += nav->findNearestPoly(p, box, wf::NavMesh::kAllAreas, nearest);
        }
        auto t2 = Clock::now();
        plainSeconds += std::chrono::duration<double>(t1 - t0).count();
        double mine = std::chrono::duration<double>(t2 - t1).count();
        ourSeconds += mine;
        state.SetIterationTime(mine);
    }
    benchmark::DoNotOptimize(sink);
    double queries = static_cast<double>(state.iterations()) * static_cast<double>(points.size());
    state.counters["detour_ns"] = plainSeconds / queries * 1e9;
    state.counters["ours_ns"] = ourSeconds / queries * 1e9;
    state.counters["ratio"] = plainSeconds > 0 ? ourSeconds / plainSeconds : 0;
}
BENCHMARK(BM_NearestPolyAgainstDetour)
    ->Arg(10)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);

}  // namespace
