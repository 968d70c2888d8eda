#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/DNA.h"
#include "crowd/minds/MarkovTemplate.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/CrowdTypes.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/ObjectTypes.h"
#include "platform/objects/Scene.h"
#include "platform/physics/PhysicsTypes.h"
#include "support/ProcessGuard.h"

namespace crowdtest {

// A small world for the minds: an engine, a fresh template, empty factory lists, two anchors,
// and helpers that make citizens and producers with chosen genes and needs.
class CrowdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        wf::registerObjectTypes();  // the shipped templates' shapes
        Crowd::registerCrowdTypes();
        wf::Random::seed(1234);
        Crowd::MarkovTemplate::stateList().clear();
        Crowd::MarkovTemplate::init();
        Crowd::CitizenFactory::listaGajos.clear();
        Crowd::CitizenFactory::listaProdutores.clear();
        Crowd::CitizenFactory::anchors_Production.clear();
        for (wf::Vec3 p : {wf::Vec3{50, 0, 0}, wf::Vec3{-50, 0, 0}}) {
            auto& a = engine.scene().createObject("anchor");
            a.transform().setPosition(p);
            Crowd::CitizenFactory::anchors_Production.emplace_back(&a);
        }
    }
    // Genes 13-15 (what it seeks) and 10-12 (what it carries); everything else 0.
    static std::vector<int> genes(std::array<int, 3> carries, std::array<int, 3> seeks) {
        std::vector<int> g(42, 0);
        for (int i = 0; i < 3; ++i) {
            g[10 + i] = carries[i];
            g[13 + i] = seeks[i];
        }
        return g;
    }

    // A citizen at `pos`, set up as the factory would, then given these genes and needs:
    // not hungry and not in heat unless asked.
    Crowd::GajoCitizen* citizen(wf::Vec3 pos, const std::vector<int>& g, float energy = 100,
                                float connectedness = 100) {
        auto& o = engine.scene().createObject("gajo" + std::to_string(nextId));
        o.transform().setPosition(pos);
        auto* c = o.addComponent<Crowd::GajoCitizen>();
        c->init(nextId++, nullptr);
        *c->blueprint->dna = g;
        auto& m = *c->metabolism;
        m.initialize(g);
        m.gajoFomeEnergyThereshold = 30;
        m.connectednessLevelForSuccessThreshold = 30;
        m.energy = energy;
        m.connectedness = connectedness;
        m.chemicals = {50, 50, 50};
        Crowd::CitizenFactory::listaGajos.emplace_back(c);
        return c;
    }

    // A producer at `pos` whose genes 10-12 are `resource` and whose stock is `food`.
    Crowd::GajoWorker* producer(wf::Vec3 pos, std::array<int, 3> resource,
                                std::array<float, 3> food) {
        auto& o = engine.scene().createObject("worker");
        o.transform().setPosition(pos);
        auto* w = o.addComponent<Crowd::GajoWorker>();
        w->init();
        for (int i = 0; i < 3; ++i) (*w->dna())[10 + i] = resource[i];
        // The same genes again when the worker starts (its resource spells them).
        w->typeOfResourceProduced = static_cast<Crowd::GajoWorker::TipoResources>(
            resource[0] * 4 + resource[1] * 2 + resource[2]);
        w->chemicals() = food;
        Crowd::CitizenFactory::listaProdutores.emplace_back(w);
        return w;
    }

    // What bodies need to walk: physics, navigation and the animator (whose walking and turning
    // clips move them).
    void installWalking() {
        wf::registerNavigationTypes();
        wf::installPhysics(engine);
        wf::installNavigation(engine);
        wf::installAnimation(engine);
    }
    // Walkable ground of this size centred on the origin, its mesh built.
    void floor(wf::Vec3 size) {
        engine.scene().createObject("Floor").addComponent<wf::NavMeshSurface>()->size = size;
        wf::NavMesh::rebuild();
    }

    static Crowd::BehaviorAI& mind(Crowd::GajoCitizen* c) { return *c->behavior; }
    static Crowd::InteractionHandler& handler(Crowd::GajoCitizen* c) {
        return *c->behavior->Interacao();
    }
    static wf::Animator& animator(Crowd::GajoCitizen* c) { return *c->anim; }

    void seconds(float s) {
        const int n = static_cast<int>(s * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }

    wf::test::ProcessGuard
        guard;  // the lists, the settings and the template go back after the engine
    wf::Engine engine;
    int nextId = 0;
};

}  // namespace crowdtest
