// The town at scale, each figure against a floor measured in the same run. Build in release.
//
// - Minds: the citizens' minds per frame at 5,000 citizens against a bare DetourCrowd update
//   with the same agents on the same mesh, frame for frame. The minds run in the routine phase
//   of the frame (each citizen's dispatcher steps its behaviour there, every dispatcher interval),
//   so that phase is what is timed: from a routine started before the town's (routines resume in
//   start order) to a delayed call due every frame (the delayed calls run right after the
//   routines). Besides the minds the phase holds the few workers' and merchants' routines, and
//   the delayed calls' own search for the first one due, so the figure is an upper bound.
// - Unloading: switching from the town with 5,000 citizens to an empty scene, the frame after it
//   included (it drops the stopped routines and calls), in ms and against the same switch from
//   the town without citizens but with 5,000 bare objects, each with nothing but a
//   path-planning agent on the mesh.
// - Memory: heap in use per citizen after an hour of play in the town with 100 citizens made
//   by the factory as in play, less the town without them; beside it the heap of a bare object
//   with nothing but a path-planning agent, made in the same run.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>

#include "TownBench.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/NeighbourScan.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Bytes the allocator has handed out and not had back (the process is single-threaded here, so
// the main arena and the mapped blocks are all of it).
double heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// Times the routine phase of each frame (see above). It lives in the persistent scene, started
// before the town is loaded, so its routine is the first of every frame and its delayed call
// (due from the start, every frame) the first one run.
class PhaseClock : public wf::Component {
public:
    wf::Routine first() {
        for (;;) {
            began_ = Clock::now();
            co_await wf::nextFrame();
        }
    }
    void last() {
        if (counting) seconds += secondsSince(began_);
    }
    static void describe(wf::TypeBuilder<PhaseClock>& t) { t.op("last", &PhaseClock::last); }

    bool counting = false;
    double seconds = 0;

private:
    Clock::time_point began_;
};

PhaseClock* addPhaseClock(wf::Engine& engine) {
    wf::TypeRegistry::global().add<PhaseClock>("BenchPhaseClock");
    wf::GameObject& o = engine.scene().createObject("phase clock");
    engine.scenes().dontDestroyOnLoad(o);
    auto* clock = o.addComponent<PhaseClock>();
    clock->startRoutine(clock->first());
    clock->invokeRepeating("last", 0.0f, 0.0f);
    return clock;
}

constexpr int kMadePerFrame = 50;
constexpr int kCopyTargetsEvery = 120;  // frames

void BM_MindsAgainstBareCrowd(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PhaseClock* clock = nullptr;
    benchtown::Town town(0, [&](wf::Engine& e) { clock = addPhaseClock(e); });
    if (!town.ok()) return state.SkipWithError("the Town scene does not load");
    town.makeCitizens(n, kMadePerFrame);
    // Every mind has waited its first second and stepped, at its own pace.
    town.seconds(1.2f);
    benchtown::BareCrowd bare(town.nav());
    const float frame = town.frameTime();
    for (int i = 0; i < 30; ++i) bare.update(frame);  // past the first path requests

    double bareSeconds = 0;
    long long frames = 0;
    const long long builds0 = Crowd::NeighbourScan::gridBuilds();
    clock->counting = true;
    for (auto _ : state) {
        if (++frames % kCopyTargetsEvery == 0) bare.copyTargets();
        const auto t0 = Clock::now();
        bare.update(frame);
        bareSeconds += secondsSince(t0);
        const double before = clock->seconds;
        town.engine().frame();
        state.SetIterationTime(clock->seconds - before);
    }
    clock->counting = false;
    const double count = static_cast<double>(state.iterations());
    state.counters["agents"] = static_cast<double>(bare.agents());
    state.counters["grid_builds_per_frame"] =
        static_cast<double>(Crowd::NeighbourScan::gridBuilds() - builds0) / count;
    state.counters["minds_ms"] = clock->seconds / count * 1e3;
    state.counters["bare_ms"] = bareSeconds / count * 1e3;
    state.counters["ratio"] = bareSeconds > 0 ? clock->seconds / bareSeconds : 0;
}
BENCHMARK(BM_MindsAgainstBareCrowd)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

void registerEmpty(wf::Engine& e) {
    e.scenes().registerScene("Empty", [](wf::Scene&) {});
}

// Switches to the empty scene and runs the frame after it; returns the seconds both took.
double unload(benchtown::Town& town) {
    const auto t0 = Clock::now();
    town.engine().scenes().loadNow("Empty");
    town.engine().frame();
    return secondsSince(t0);
}

void BM_UnloadTownAgainstBareAgents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double took = 0, floor = 0;
    for (auto _ : state) {
        {
            benchtown::Town bare(0, registerEmpty);
            if (!bare.ok()) return state.SkipWithError("the Town scene does not load");
            wf::Scene& scene = bare.engine().scene();
            const auto& anchors = Crowd::CitizenFactory::anchors_Production;
            for (int i = 0; i < n; ++i) {
                const auto& a = anchors[static_cast<size_t>(i) % anchors.size()];
                wf::GameObject& o = scene.createObject("bare agent");
                o.transform().setPosition(Crowd::CitizenFactory::v3GetValidCoordinate(
                    a->transform().position(), Crowd::CitizenFactory::anchorRadius_Production));
                o.addComponent<wf::NavMeshAgent>();
            }
            bare.seconds(0.5f);
            floor += unload(bare);
        }
        benchtown::Town town(0, registerEmpty);
        town.makeCitizens(n, kMadePerFrame);
        town.seconds(0.5f);  // minds stepping or about to, routines and delayed calls in flight
        const double s = unload(town);
        took += s;
        state.SetIterationTime(s);
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["unload_ms"] = took / count * 1e3;
    state.counters["bare_unload_ms"] = floor / count * 1e3;
    state.counters["ratio"] = floor > 0 ? took / floor : 0;
}
BENCHMARK(BM_UnloadTownAgainstBareAgents)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

int citizensAlive() {
    int alive = 0;
    for (auto& ref : Crowd::CitizenFactory::listaGajos)
        if (ref.get()) ++alive;
    return alive;
}

// Heap per citizen as the factory makes them and after `seconds` of play, with a checkpoint
// every tenth of it, less the town without citizens; and a bare agent's, made at the end.
void BM_MemoryPerCitizen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const float seconds = static_cast<float>(state.range(1));
    for (auto _ : state) {
        double beforeTown = 0;
        benchtown::Town town(n, [&](wf::Engine&) { beforeTown = heapInUse(); });
        if (!town.ok()) return state.SkipWithError("the Town scene does not load");
        const double empty = heapInUse();
        town.untilMade(n);
        const double made = heapInUse();
        const int madeCount = citizensAlive();
        double peak = made;
        const double start = town.engine().time().time;
        for (int k = 1; k <= 10; ++k) {
            while (town.engine().time().time - start < seconds * static_cast<float>(k) / 10.0f)
                town.engine().frame();
            peak = std::max(peak, heapInUse());
        }
        const double played = heapInUse();
        const int alive = citizensAlive();

        const double beforeBare = heapInUse();
        wf::Scene& scene = town.engine().scene();
        for (auto& ref : Crowd::CitizenFactory::listaGajos) {
            Crowd::GajoCitizen* g = ref.get();
            if (!g) continue;
            wf::GameObject& o = scene.createObject("bare agent");
            o.transform().setPosition(g->position());
            o.addComponent<wf::NavMeshAgent>();
        }
        town.engine().frame();
        const double bareAgent = (heapInUse() - beforeBare) / alive;

        constexpr double kKiB = 1024.0;
        state.counters["citizens_made"] = madeCount;
        state.counters["citizens_after"] = alive;
        state.counters["town_without_citizens_KiB"] = (empty - beforeTown) / kKiB;
        state.counters["made_KiB_per_citizen"] = (made - empty) / madeCount / kKiB;
        state.counters["played_KiB_per_citizen"] = (played - empty) / alive / kKiB;
        state.counters["peak_KiB_per_citizen"] = (peak - empty) / alive / kKiB;
        state.counters["played_KiB_per_citizen_with_town"] = (played - beforeTown) / alive / kKiB;
        state.counters["bare_agent_KiB"] = bareAgent / kKiB;
        state.counters["ratio"] = bareAgent > 0 ? (played - empty) / alive / bareAgent : 0;
    }
}
BENCHMARK(BM_MemoryPerCitizen)->Args({100, 3600})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
