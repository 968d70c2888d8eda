// One fixed step of our physics service against bare Bullet doing the same work, in one run.
// The scene: 1,000 capsules on kinematic bodies walking circles over a 60 x 60 m field with 200
// static boxes, in two kinds: the capsules are trigger volumes and the boxes solid (strike
// volumes among obstacles), or the capsules are solid and the boxes triggers (crowd agents
// among pick-ups). Every step each walker casts one sphere ahead of itself from just above its
// feet (as a crowd agent looks for neighbours) and the step reports the trigger contacts that
// began and ended. Ours runs a whole engine frame of exactly one fixed step
// (components move the bodies and cast through the Physics facade, trigger hooks count the
// reports); the floor makes the same casts against the same poses (a start-overlap test plus
// an all-hits sweep, sorted), sets the same poses, steps the same Bullet world and diffs the
// same contact pairs. Both sides must find the same number of hits.
// The benchmark interleaves the two sides step by step and prints their ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWalkers = 1000;
constexpr int kBoxes = 200;
constexpr float kStep = 0.02f;
constexpr float kCastRadius = 0.25f;
constexpr float kCastDistance = 0.75f;
constexpr float kCapsuleRadius = 0.3f;
constexpr float kCapsuleHeight = 1.8f;
constexpr float kCastHeight = 0.3f;  // inside the walker's own capsule, as a crowd agent's is

struct Walk {
    float cx, cz, radius, phase, speed;  // a circle, and angular speed in rad/s
    wf::Vec3 at(double t) const {
        float a = phase + speed * static_cast<float>(t);
        return {cx + radius * std::cos(a), 0, cz + radius * std::sin(a)};
    }
    wf::Vec3 castFrom(double t) const { return at(t) + wf::Vec3{0, kCastHeight, 0}; }
    wf::Vec3 heading(double t) const {
        float a = phase + speed * static_cast<float>(t);
        return {-std::sin(a), 0, std::cos(a)};
    }
};

struct Field {
    std::vector<Walk> walks;
    std::vector<wf::Vec3> boxes;
    Field() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-30, 30), rad(1, 6), ph(0, 6.28f), sp(0.3f, 1.2f);
        for (int i = 0; i < kWalkers; ++i)
            walks.push_back({pos(rng), pos(rng), rad(rng), ph(rng), sp(rng)});
        for (int i = 0; i < kBoxes; ++i) boxes.push_back({pos(rng), 0.5f, pos(rng)});
    }
};

// ---- ours ----------------------------------------------------------------------------------

struct Tally {
    long long hits = 0, begins = 0, ends = 0, pairsBegun = 0;
};

class Walker : public wf::Component {
public:
    void fixedUpdate() override {
        double t = wf::Time::time();
        transform().setPosition(walk.at(t));
        tally->hits +=
            static_cast<long long>(wf::Physics::sphereCastAll(walk.castFrom(t), kCastRadius,
                                                              walk.heading(t), kCastDistance)
                                       .size());
    }
    // Two walkers both hear their contact; count each contact once.
    void onTriggerEnter(wf::Collider& other) override {
        ++tally->begins;
        if (other.compareTag("Box") || other.serial() > self->serial()) ++tally->pairsBegun;
    }
    void onTriggerExit(wf::Collider&) override { ++tally->ends; }
    Walk walk{};
    Tally* tally = nullptr;
    wf::Collider* self = nullptr;
};

struct Ours {
    wf::Engine engine{wf::Engine::Config{{}, true, kStep}};
    Tally tally;
    Ours(const Field& f, bool solidWalkers) {
        wf::registerPhysicsTypes();
        wf::installPhysics(engine);
        for (const wf::Vec3& b : f.boxes) {
            auto& o = engine.scene().createObject("Box");
            o.transform().setPosition(b);
            o.setTag("Box");
            o.addComponent<wf::BoxCollider>()->setTrigger(solidWalkers);
        }
        for (const Walk& w : f.walks) {
            auto& o = engine.scene().createObject("Walker");
            o.transform().setPosition(w.at(0));
            auto* c = o.addComponent<wf::CapsuleCollider>();
            c->setRadius(kCapsuleRadius);
            c->setHeight(kCapsuleHeight);
            c->setCenter({0, kCapsuleHeight / 2, 0});
            c->setTrigger(!solidWalkers);
            o.addComponent<wf::Rigidbody>()->setKinematic(true);
            auto* walker = o.addComponent<Walker>();
            walker->walk = w;
            walker->tally = &tally;
            walker->self = c;
        }
    }
    void step() { engine.frame(kStep); }
};

// ---- the floor: bare Bullet ------------------------------------------------------------------

struct Bare {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCapsuleShape capsuleShape{kCapsuleRadius, kCapsuleHeight - 2 * kCapsuleRadius};
    btSphereShape castShape{kCastRadius};
    std::vector<std::unique_ptr<btCollisionObject>> boxes;
    std::vector<std::unique_ptr<btRigidBody>> walkers;
    std::vector<Walk> walks;
    std::vector<std::pair<const void*, const void*>> open, now;
    Tally tally;
    double time = 0;

    Bare(const Field& f, bool solidWalkers) : walks(f.walks) {
        world.setForceUpdateAllAabbs(false);
        for (const wf::Vec3& b : f.boxes) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&boxShape);
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.x, b.y, b.z)));
            if (solidWalkers) {  // trigger boxes
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
                o->setActivationState(DISABLE_DEACTIVATION);
                world.addCollisionObject(o.get(), 4, 7);
            } else {
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                world.addCollisionObject(o.get(), 2, 1 | 4);
            }
            boxes.push_back(std::move(o));
        }
        for (const Walk& w : f.walks) {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &capsuleShape);
            auto b = std::make_unique<btRigidBody>(info);
            b->setWorldTransform(pose(w.at(0)));
            b->setInterpolationWorldTransform(b->getWorldTransform());
            b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 (solidWalkers ? 0 : btCollisionObject::CF_NO_CONTACT_RESPONSE));
            b->setActivationState(DISABLE_DEACTIVATION);
            if (solidWalkers)
                world.addRigidBody(b.get(), 2, 1 | 4);
            else
                world.addRigidBody(b.get(), 4, 7);
            walkers.push_back(std::move(b));
        }
    }
    ~Bare() {
        for (auto& b : walkers) world.removeRigidBody(b.get());
        for (auto& o : boxes) world.removeCollisionObject(o.get());
    }

    static btTransform pose(wf::Vec3 feet) {
        return btTransform(btQuaternion::getIdentity(),
                           btVector3(feet.x, feet.y + kCapsuleHeight / 2, feet.z));
    }

    struct Sweep : btCollisionWorld::ConvexResultCallback {
        const std::vector<const btCollisionObject*>* inside = nullptr;
        std::vector<std::pair<float, const btCollisionObject*>> hits;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            if (!std::binary_search(inside->begin(), inside->end(), r.m_hitCollisionObject))
                hits.push_back({r.m_hitFraction, r.m_hitCollisionObject});
            return m_closestHitFraction;
        }
    };
    struct Overlap : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<const btCollisionObject*> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            if (cp.getDistance() <= 0)
                found.push_back(w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                  : w0->getCollisionObject());
            return 0;
        }
    };

    void step() {
        time += kStep;
        // Casts first, against the poses of the last step, as the components do.
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            wf::Vec3 p = walks[i].castFrom(time), d = walks[i].heading(time);
            btVector3 from(p.x, p.y, p.z), to = from + btVector3(d.x, d.y, d.z) * kCastDistance;
            btTransform start(btQuaternion::getIdentity(), from);
            btCollisionObject probe;
            probe.setCollisionShape(&castShape);
            probe.setWorldTransform(start);
            Overlap inside;
            inside.probe = &probe;
            world.contactTest(&probe, inside);
            std::sort(inside.found.begin(), inside.found.end());
            inside.found.erase(std::unique(inside.found.begin(), inside.found.end()),
                               inside.found.end());
            Sweep cb;
            cb.inside = &inside.found;
            world.convexSweepTest(&castShape, start, btTransform(btQuaternion::getIdentity(), to),
                                  cb);
            std::sort(cb.hits.begin(), cb.hits.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            tally.hits += static_cast<long long>(inside.found.size() + cb.hits.size());
        }
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->setWorldTransform(pose(walks[i].at(time)));
            world.updateSingleAabb(walkers[i].get());
        }
        world.stepSimulation(kStep, 0, kStep);
        now.clear();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int flags0 = m->getBody0()->getCollisionFlags(),
                flags1 = m->getBody1()->getCollisionFlags();
            if (!((flags0 | flags1) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
            // Boxes touching boxes are found on both sides but only walkers count contacts.
            if (!((flags0 | flags1) & btCollisionObject::CF_KINEMATIC_OBJECT)) continue;
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() <= 0) {
                    const void* a = m->getBody0();
                    const void* b = m->getBody1();
                    now.push_back(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
                    break;
                }
        }
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        std::vector<std::pair<const void*, const void*>> diff;
        std::set_difference(now.begin(), now.end(), open.begin(), open.end(),
                            std::back_inserter(diff));
        tally.begins += static_cast<long long>(diff.size());
        diff.clear();
        std::set_difference(open.begin(), open.end(), now.begin(), now.end(),
                            std::back_inserter(diff));
        tally.ends += static_cast<long long>(diff.size());
        std::swap(open, now);
    }
};

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void BM_FixedStepVsBareBullet(benchmark::State& state) {
    const bool solidWalkers = state.range(0) != 0;
    Field field;
    Ours ours(field, solidWalkers);
    Bare bare(field, solidWalkers);
    for (int i = 0; i < 5; ++i) {  // both sides past their first, building steps
        ours.step();
        bare.step();
    }
    Clock::duration oursTime{}, bareTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.step();
        auto t1 = Clock::now();
        bare.step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double ratio = micros(oursTime) / micros(bareTime);
    state.counters["ours_us"] = micros(oursTime) / n;
    state.counters["bare_us"] = micros(bareTime) / n;
    state.counters["ours/bare"] = ratio;
    char label[256];
    std::snprintf(label, sizeof label,
                  "ours %.0f us, bare %.0f us per step: %.2f x; hits per step %.1f (bare %.1f), "
                  "contacts begun %.2f (bare %.2f)",
                  micros(oursTime) / n, micros(bareTime) / n, ratio,
                  static_cast<double>(ours.tally.hits) / (n + 5),
                  static_cast<double>(bare.tally.hits) / (n + 5),
                  static_cast<double>(ours.tally.pairsBegun) / (n + 5),
                  static_cast<double>(bare.tally.begins) / (n + 5));
    state.SetLabel(label);
}
BENCHMARK(BM_FixedStepVsBareBullet)
    ->ArgName("solidWalkers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
