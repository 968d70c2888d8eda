#include <string>
#include <vector>

#include "CrowdFixture.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/population/Profession.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"

namespace {
using namespace Crowd;
using crowdtest::CrowdFixture;
using Estado = GajoWorker::estado;

// Workers on an open floor: a base point at the origin and a delivery point 20 away.
class WorkerTest : public CrowdFixture {
protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        installWalking();
        floor({80, 1, 80});
        base = &engine.scene().createObject("Base");
        delivery = &engine.scene().createObject("Delivery");
        delivery->transform().setPosition({20, 0, 0});
    }

    // A worker made as the factory makes one from a definition of this kind.
    GajoWorker* worker(Profession::ProfessionType type) {
        auto& o = engine.scene().createObject("worker");
        o.transform().setPosition({1, 0, 1});
        auto* w = o.addComponent<GajoWorker>();
        w->type = type;
        w->basePositionTr = base;
        w->isWalkingAgent = type == Profession::ProfessionType::Two_States;
        if (w->isWalkingAgent) w->entregaPositionTr = delivery;
        w->classe_animacao = 1;
        w->init();
        return w;
    }

    // Each state the worker enters, with the time it entered it and where it stood.
    struct Entry {
        Estado state;
        float at;
        wf::Vec3 where;
    };
    std::vector<Entry> run(GajoWorker* w, float s) {
        std::vector<Entry> seen;
        const int frames = static_cast<int>(s * 60.0f);
        for (int f = 0; f < frames; ++f) {
            engine.frame(1.0f / 60.0f);
            if (seen.empty() || seen.back().state != w->state)
                seen.push_back({w->state, static_cast<float>(f + 1) / 60.0f,
                                w->walker->transform().position()});
        }
        return seen;
    }

    wf::GameObject* base = nullptr;
    wf::GameObject* delivery = nullptr;
};

// A one-state worker produces at its base over and over, five seconds a time, and never goes
// to deliver.
TEST_F(WorkerTest, AOneStateWorkerRepeatsProductionAtItsBase) {
    GajoWorker* w = worker(Profession::ProfessionType::One_State);
    const std::vector<Entry> seen = run(w, 16);
    std::vector<float> starts;
    for (const Entry& e : seen) {
        EXPECT_NE(e.state, Estado::ENTREGA);
        EXPECT_NE(e.state, Estado::TRANSACIONA);
        if (e.state == Estado::PRODUCAO) starts.push_back(e.at);
    }
    ASSERT_GE(starts.size(), 3u);
    for (std::size_t k = 1; k < starts.size(); ++k)
        EXPECT_NEAR(starts[k] - starts[k - 1], w->timeCycleProduction, 0.1f);
    EXPECT_LT(wf::Vec3::distance(w->walker->transform().position(), base->transform().position()),
              5.0f);
}

// A two-state worker produces at the base, walks to the delivery point, trades there for five
// seconds and walks back to produce again: the whole cycle, in order, in the right places.
TEST_F(WorkerTest, ATwoStateWorkerCyclesBetweenBaseAndDelivery) {
    GajoWorker* w = worker(Profession::ProfessionType::Two_States);
    const std::vector<Entry> seen = run(w, 90);
    const std::vector<Estado> cycle = {Estado::PRODUCAO, Estado::ENTREGA, Estado::TRANSACIONA,
                                       Estado::BASE, Estado::PRODUCAO};
    // The cycle from the first production on (the worker starts at BASE, next to it).
    std::size_t first = 0;
    while (first < seen.size() && seen[first].state != Estado::PRODUCAO) ++first;
    ASSERT_GE(seen.size(), first + cycle.size()) << "the worker did not get round";
    for (std::size_t k = 0; k < cycle.size(); ++k)
        EXPECT_EQ(seen[first + k].state, cycle[k]) << "step " << k;
    const Entry& produce = seen[first];
    const Entry& walkOut = seen[first + 1];
    const Entry& trade = seen[first + 2];
    const Entry& walkBack = seen[first + 3];
    const Entry& again = seen[first + 4];
    EXPECT_NEAR(walkOut.at - produce.at, w->timeCycleProduction, 0.1f);
    EXPECT_NEAR(walkBack.at - trade.at, w->timeCycleTransaction, 0.1f);
    EXPECT_LT(wf::Vec3::distance(trade.where, delivery->transform().position()), 3.0f);
    EXPECT_LT(wf::Vec3::distance(again.where, base->transform().position()), 5.0f);
    EXPECT_GT(wf::Vec3::distance(walkOut.where, delivery->transform().position()), 15.0f)
        << "it set out from the base";
}

// Serving a client turns the worker towards it; a second later the worker is back as it stood
// and lets the client go.
TEST_F(WorkerTest, ServingFacesTheClientAndThenLetsItGo) {
    GajoWorker* w = worker(Profession::ProfessionType::One_State);
    seconds(0.1f);
    const wf::Vec3 position = w->transform().position();
    GajoCitizen* client = citizen(position + wf::Vec3{-3, 0, 0}, genes({0, 0, 0}, {0, 0, 0}));
    handler(client).isInteracting = true;
    w->startInteraction(client);
    const wf::Vec3 facing = w->transform().forward();
    EXPECT_LT(wf::Vec3::angle(facing, {-1, 0, 0}), 1.0f);
    seconds(1.1f);
    EXPECT_FALSE(handler(client).isInteracting);
    EXPECT_LT(wf::Vec3::angle(w->transform().forward(), w->originalRotation * wf::Vec3{0, 0, 1}),
              1.0f);
    EXPECT_LT(wf::Vec3::distance(w->transform().position(), w->originalPosition), 1e-4f);
}

}  // namespace
