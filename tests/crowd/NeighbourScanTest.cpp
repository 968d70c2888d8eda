#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CrowdFixture.h"
#include "crowd/population/NeighbourScan.h"

using namespace Crowd;
using crowdtest::CrowdFixture;

namespace {

// The grid search must say what the walk through everyone says, for every citizen of a world:
// the same partners (ties go to the earlier slot), the same distances and counts, the same
// swap of a crowded partner for the last compatible agent elsewhere.
class NeighbourScanTest : public CrowdFixture {
protected:
    struct World {
        const char* name;
        int citizens;
        int bystanders;  // workers: agent bodies that crowd but are not citizens
        float spread;    // half the side of the square they stand in
        bool onLattice;  // whole-number places, so that equal distances happen
    };

    static float uniform(float lo, float hi) { return wf::Random::range(lo, hi); }
    static int bit() { return wf::Random::range(0, 2); }

    wf::Vec3 place(const World& w) const {
        wf::Vec3 p{uniform(-w.spread, w.spread), 0, uniform(-w.spread, w.spread)};
        if (w.onLattice) p = {std::round(p.x), 0, std::round(p.z)};
        return p;
    }

    void build(const World& w) {
        for (int i = 0; i < w.citizens; ++i) {
            GajoCitizen* c = citizen(place(w), genes({bit(), bit(), bit()}, {bit(), bit(), bit()}));
            const int kind = wf::Random::range(0, 10);
            if (kind == 0) handler(c).isInteracting = true;
            if (kind == 1) c->iEstado = GajoState::ZOMBIE;
            if (kind == 2) c->proxemia = uniform(0, 12);
            if (kind == 3) c->hitDistance = uniform(0, 8);
        }
        for (int i = 0; i < w.bystanders; ++i) {
            auto& o = engine.scene().createObject("bystander");
            o.transform().setPosition(place(w));
            o.addComponent<GajoWorker>()->init();
        }
    }

    void expectSameForEveryone(const std::string& when) {
        for (auto& ref : CitizenFactory::listaGajos) {
            GajoCitizen* c = ref.get();
            if (!c) continue;
            SCOPED_TRACE(when + ", citizen " + std::to_string(c->id));
            const NeighbourScan a = NeighbourScan::everyone(*c);
            const NeighbourScan b = NeighbourScan::nearby(*c);
            EXPECT_EQ(a.prey, b.prey);
            EXPECT_EQ(a.mate, b.mate);
            EXPECT_EQ(a.preyDistance, b.preyDistance);
            EXPECT_EQ(a.mateDistance, b.mateDistance);
            EXPECT_EQ(a.numNeighbours, b.numNeighbours);
            EXPECT_EQ(a.interactingNeighbours, b.interactingNeighbours);
        }
    }
};

TEST_F(NeighbourScanTest, GridGivesWhatTheWalkThroughEveryoneGives) {
    const World worlds[] = {
        {"a spread-out town", 120, 5, 60.0f, false},
        {"a tight crowd", 60, 10, 3.0f, false},
        {"a lattice with equal distances", 80, 0, 6.0f, true},
        {"one citizen alone", 1, 0, 1.0f, false},
    };
    for (const World& w : worlds) {
        SCOPED_TRACE(w.name);
        build(w);
        expectSameForEveryone("as made");

        // Some walk away, one goes far off, one's slot empties: the grid follows.
        for (size_t i = 0; i < CitizenFactory::listaGajos.size(); i += 3)
            if (GajoCitizen* c = CitizenFactory::listaGajos[i].get())
                c->gameObject().transform().setPosition(place(w));
        if (GajoCitizen* c = CitizenFactory::listaGajos.back().get())
            c->gameObject().transform().setPosition({1e6f, 0, -1e6f});
        if (CitizenFactory::listaGajos.size() > 2) CitizenFactory::listaGajos[1].reset();
        expectSameForEveryone("after moving");

        for (auto* g : Gajo::all()) engine.scene().destroy(g->gameObject());
        engine.frame();
        CitizenFactory::listaGajos.clear();
        CitizenFactory::listaProdutores.clear();
    }
}

TEST_F(NeighbourScanTest, APlaceThatIsNotANumberIsSeenByNoOneAndSeesNoOne) {
    GajoCitizen* me = citizen({0, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
    GajoCitizen* lost = citizen({0, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
    GajoCitizen* near = citizen({2, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
    lost->gameObject().transform().setPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    const NeighbourScan s = NeighbourScan::nearby(*me);
    EXPECT_EQ(s.prey, near);
    EXPECT_EQ(s.mate, near);
    EXPECT_EQ(s.numNeighbours, 1);
    expectSameForEveryone("with a lost citizen");
}

}  // namespace
