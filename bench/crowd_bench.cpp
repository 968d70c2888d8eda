// One behaviour step per citizen (metabolism, scan, sensors, choice, action, appraisal) for
// 100 and 1,000 citizens, against a floor measured in the same run: a bare loop over the same
// citizens computing only the distances the scan computes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/MarkovTemplate.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/CrowdTypes.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace {

using namespace Crowd;

// A population spread over a 100 x 100 field, one producer for every ten citizens.
class World {
public:
    explicit World(int citizens) {
        registerCrowdTypes();
        wf::Random::seed(7);
        MarkovTemplate::stateList().clear();
        MarkovTemplate::init();
        CitizenFactory::listaGajos.clear();
        CitizenFactory::listaProdutores.clear();
        CitizenFactory::anchors_Production.clear();
        for (int i = 0; i < 4; ++i) {
            auto& a = engine.scene().createObject("anchor");
            a.transform().setPosition(spot());
            CitizenFactory::anchors_Production.emplace_back(&a);
        }
        for (int i = 0; i < citizens / 10; ++i) {
            auto& o = engine.scene().createObject("worker");
            o.transform().setPosition(spot());
            auto* w = o.addComponent<GajoWorker>();
            w->init();
            w->typeOfResourceProduced =
                static_cast<GajoWorker::TipoResources>(wf::Random::range(0, 8));
            CitizenFactory::listaProdutores.emplace_back(w);
        }
        for (int i = 0; i < citizens; ++i) {
            auto& o = engine.scene().createObject("gajo");
            o.transform().setPosition(spot());
            auto* c = o.addComponent<GajoCitizen>();
            c->init(i, nullptr);
            CitizenFactory::listaGajos.emplace_back(c);
            list.push_back(c);
        }
        engine.frame();  // workers start: resource genes and their first stock
    }
    ~World() {
        CitizenFactory::listaGajos.clear();
        CitizenFactory::listaProdutores.clear();
        CitizenFactory::anchors_Production.clear();
    }
    static wf::Vec3 spot() {
        return {wf::Random::range(0.0f, 100.0f), 0, wf::Random::range(0.0f, 100.0f)};
    }

    wf::Engine engine;
    std::vector<GajoCitizen*> list;
};

void perCitizen(benchmark::State& state, int n) {
    state.counters["ns_per_citizen"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The floor: every citizen's distance to every other citizen, as the scan measures them.
void BM_BareDistanceLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(n);
    std::vector<GajoCitizen*>& gajos = world.list;
    for (auto _ : state) {
        float sum = 0.0f;
        for (GajoCitizen* me : gajos) {
            const wf::Vec3 here = me->position();
            for (auto& ref : CitizenFactory::listaGajos) {
                GajoCitizen* g = ref.get();
                if (!g || g == me) continue;
                sum += wf::Vec3::distance(here, g->position());
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    perCitizen(state, n);
}
BENCHMARK(BM_BareDistanceLoop)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One full behaviour step of every citizen.
void BM_BehaviourStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(n);
    for (auto _ : state) {
        for (GajoCitizen* c : world.list) c->behavior->processBehavior();
        benchmark::ClobberMemory();
    }
    perCitizen(state, n);
}
BENCHMARK(BM_BehaviourStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
