#include <cmath>

#include "CrowdFixture.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/population/Log.h"

namespace {
using namespace Crowd;
using crowdtest::CrowdFixture;

class LifeCycleTest : public CrowdFixture {
protected:
    // A remembered partner whose genome was learned.
    static void remember(GajoCitizen* c, int id, const std::vector<int>& genes) {
        IndividualRelatioship r;
        r.id = id;
        r.dna = std::make_shared<std::vector<int>>(genes);
        handler(c).Memoria.listOfInteractionPartners.push_back(r);
    }
};

TEST_F(LifeCycleTest, EnergyBelowZeroMakesAZombieThatIsRebornNearItsCemetery) {
    GajoCitizen* c = citizen({0, 0, 0}, genes({0, 0, 0}, {1, 0, 1}));
    seconds(0.1f);
    c->metabolism->energy = -1;
    engine.frame(1.0f / 60);
    // The cemetery is an anchor 50 away, well inside the rebirth radius of 250: the zombie is
    // reborn on the next frame, where it stands, alive and stepping again.
    engine.frame(1.0f / 60);
    EXPECT_EQ(c->iEstado, GajoState::VIVO);
    EXPECT_TRUE(c->metabolism->enabled());
    EXPECT_TRUE(mind(c).dispatcherCoRoutine.running());

    c->deathRadius = 1;  // now far from the cemetery: it stays a zombie
    c->metabolism->energy = -1;
    engine.frame(1.0f / 60);
    EXPECT_EQ(c->iEstado, GajoState::ZOMBIE);
    EXPECT_FALSE(c->metabolism->enabled());
    EXPECT_FALSE(mind(c).dispatcherCoRoutine.running());
    EXPECT_EQ(c->walker->target(), c->walker->cemiterio);
    EXPECT_TRUE(c->walker->goalPoints.empty());
}

TEST_F(LifeCycleTest, RebirthTakesTheGeneVoteOfRememberedPartners) {
    std::vector<int> own(42, 0);
    own[0] = 1;  // 1 + 0 of 2: drawn
    own[1] = 1;  // 1 + 1 + 1 of 3... set below
    GajoCitizen* c = citizen({0, 0, 0}, own);
    // No partner: the genome stays.
    c->die_e_renasce();
    EXPECT_EQ(*c->blueprint->dna, own);

    // One partner with gene 0 different: a 0.5 average, drawn; an all-zero genome is ignored.
    std::vector<int> partner(42, 0);
    partner[1] = 1;
    partner[2] = 1;
    remember(c, 5, partner);
    remember(c, 6, std::vector<int>(42, 0));
    int ones = 0;
    for (int k = 0; k < 200; ++k) {
        *c->blueprint->dna = own;
        handler(c).Memoria.listOfInteractionPartners.clear();
        remember(c, 5, partner);
        remember(c, 6, std::vector<int>(42, 0));
        c->die_e_renasce();
        const auto& g = *c->blueprint->dna;
        EXPECT_EQ(g[1], 1);   // both 1
        EXPECT_EQ(g[3], 0);   // both 0
        ones += g[0] + g[2];  // each 0.5: drawn
    }
    EXPECT_GT(ones, 120);
    EXPECT_LT(ones, 280);
    // Rebirth forgets the partners.
    EXPECT_TRUE(handler(c).Memoria.listOfInteractionPartners.empty());
}

TEST_F(LifeCycleTest, RemoveMakesASuccessorWithTheNextRegistrationNumber) {
    Crowd::CitizenFactory::listaTemplates_Adults_Production = {
        engine.resources().load<wf::Template>("Prefabs/Citizen")};
    Crowd::CitizenFactory::qtGajosSinceBeginning = 2;
    GajoCitizen* a = citizen({0, 0, 0}, genes({1, 0, 0}, {0, 1, 1}));
    citizen({2, 0, 0}, genes({0, 0, 0}, {0, 0, 0}));
    a->remove();
    seconds(0.05f);
    ASSERT_EQ(CitizenFactory::listaGajos.size(), 3u);
    EXPECT_FALSE(CitizenFactory::listaGajos[0]);  // the slot stays, empty
    GajoCitizen* successor = CitizenFactory::listaGajos[2].get();
    ASSERT_TRUE(successor);
    EXPECT_EQ(successor->id, 2);
    EXPECT_EQ(CitizenFactory::qtGajosSinceBeginning, 3);
    EXPECT_EQ(successor->gameObject().name(), "Citizen1");  // list size less one
    // Inherited, with each gene flipped at one chance in ten: far fewer differences than the
    // half of a fresh random genome.
    const std::vector<int> parent = genes({1, 0, 0}, {0, 1, 1});
    int differing = 0;
    for (size_t k = 0; k < parent.size(); ++k)
        differing += (*successor->blueprint->dna)[k] != parent[k] ? 1 : 0;
    EXPECT_LE(differing, 12);
}

// Genes 13-15 of each citizen, alive or not: the indices worked out by hand.
TEST_F(LifeCycleTest, DiversityIndicesOfASmallPopulation) {
    struct Case {
        std::vector<std::array<int, 3>> alive;
        int zombies;  // more in class 0
        double shannon;
        double evenness;
    } cases[] = {
        {{}, 0, 0, 0},
        {{{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 0, 0, 0},
        {{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}},
         0,
         std::log(8.0),
         1},
        // Two alive in different classes, one zombie with the first: p = 1 and 0.5.
        {{{0, 0, 0}, {1, 0, 0}}, 1, 0.5 * std::log(2.0), 0.5 * std::log(2.0) / std::log(8.0)},
    };
    for (const Case& c : cases) {
        CitizenFactory::listaGajos.clear();
        for (auto s : c.alive) citizen({0, 0, 0}, genes({0, 0, 0}, s));
        for (int z = 0; z < c.zombies; ++z) {
            citizen({0, 0, 0}, genes({0, 0, 0}, {0, 0, 0}))->iEstado = GajoState::ZOMBIE;
        }
        const Crowd::Log::Indices x = Crowd::Log::compute();
        EXPECT_NEAR(x.shannon, c.shannon, 1e-5);
        EXPECT_NEAR(x.evenness, c.evenness, 1e-5);
    }
    Crowd::Log::Indices none;
    EXPECT_EQ(Crowd::Log::line(1.5f, none).rfind("1.5Evenness 0 Shannon 0 0 0 ", 0), 0u);
}

}  // namespace
