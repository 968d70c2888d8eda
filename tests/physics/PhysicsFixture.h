#pragma once
// Small scenes built in code for the physics tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/kits/KitsTypes.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace wf::test {

// Writes "<receiver> enter <other>" / "<receiver> exit <other>" for every trigger report.
class ContactRecorder : public Component {
public:
    void onTriggerEnter(Collider& other) override { write("enter", other); }
    void onTriggerExit(Collider& other) override { write("exit", other); }
    std::vector<std::string>* log = nullptr;
    bool withTag = false;

private:
    void write(const char* what, Collider& other) {
        if (log)
            log->push_back(gameObject().name() + " " + what + " " + other.gameObject().name() +
                           (withTag ? "#" + other.tag() : ""));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        registerKitsTypes();  // the physics types and the car kit on them
        installPhysics(engine);
    }

    Scene& scene() { return engine.scene(); }
    PhysicsSystem& physics() { return *engine.system<PhysicsSystem>(); }

    GameObject& object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(name, parent ? &parent->transform() : nullptr);
        o.transform().setPosition(at);
        return o;
    }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger = false) {
        auto* c = o.addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return *c;
    }
    SphereCollider& sphere(GameObject& o, float radius, bool trigger = false) {
        auto* c = o.addComponent<SphereCollider>();
        c->setRadius(radius);
        c->setTrigger(trigger);
        return *c;
    }
    ContactRecorder& record(GameObject& o, bool withTag = false) {
        auto* r = o.addComponent<ContactRecorder>();
        r->log = &log;
        r->withTag = withTag;
        return *r;
    }
    // A trigger "Gate" with a ball "Ball" inside it, both recording, after one step (so the
    // contact is open).
    struct GateAndBall {
        GameObject& gate;
        GameObject& ball;
    };
    GateAndBall ballInsideGate() {
        GameObject& gate = object("Gate", {0, 0, 0});
        box(gate, {2, 2, 2}, true);
        record(gate);
        GameObject& ball = object("Ball", {0, 0, 0});
        sphere(ball, 0.5f);
        record(ball);
        fixedSteps(1);
        return {gate, ball};
    }
    // Runs frames until `steps` more fixed steps have happened.
    void fixedSteps(int steps) {
        double end = engine.time().fixedTime + steps * engine.time().fixedDeltaTime - 1e-6;
        while (engine.time().fixedTime < end) engine.frame();
    }
    // Hands the log over and starts a new one.
    std::vector<std::string> takeLog() {
        auto out = std::move(log);
        log.clear();
        return out;
    }

    Engine engine;
    std::vector<std::string> log;
};

}  // namespace wf::test
