/*
 * Runs the same crowd twice from one seed, with the avoidance shortcut for still agents off and
 * then on, and demands equal numbers from both runs. The walk function builds a fresh engine,
 * steers 40 agents with seeded random orders for 600 frames and records their state after each
 * frame. The comparison holds only if both runs draw the same random numbers in the same order, so
 * nothing the shortcut could alter may decide how many are drawn.
 */
#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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

using namespace wf;

namespace {

// A seeded generator whose sequence depends on nothing but s, which wraps at 32 bits. The top 24
// bits fit a float exactly, so the result lies in [0, 1): from s = 0 the first value is 3960563 /
// 16777216, about 0.236.
struct Lcg {
    std::uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

// A 24 x 24 floor with four pillars; agents crowd its middle.
void yard(Scene& s) {
    s.createObject("Floor").addComponent<NavMeshSurface>()->size = {24, 1, 24};
    for (int i = 0; i < 4; ++i) {
        GameObject& p = s.createObject("Pillar");
        // The low bit of i picks the side in x and the high bit the side in z: i = 1 stands at (4,
        // -4), i = 2 at (-4, 4).
        p.transform().setPosition({i % 2 ? 4.0f : -4.0f, 1, i / 2 ? 4.0f : -4.0f});
        p.addComponent<NavMeshObstacle>()->size = {1.5f, 2, 1.5f};
    }
}

// What each agent is, frame after frame: where the crowd has it and how it moves, and where
// its body stands and faces.
struct Trace {
    std::vector<float> values;
    int stillFrames = 0;  // agent-frames halted or braked to rest while on a path
};

Trace walk(std::uint32_t seed, bool skipStill) {
    registerNavigationTypes();
    Engine engine;
    installNavigation(engine);
    engine.scenes().registerScene("Yard", yard);
    EXPECT_TRUE(engine.scenes().loadNow("Yard"));
    auto* nav = engine.system<NavigationSystem>();
    nav->setStillAgentsSkipAvoidance(skipStill);

    Lcg rng{seed};
    // Draws points until one lies within 1 of the mesh and returns the spot found on it. Braces
    // evaluate left to right, so x takes the first draw and z the second.
    auto somewhere = [&](float half) {
        for (;;) {
            Vec3 p{(rng.next() * 2 - 1) * half, 0, (rng.next() * 2 - 1) * half};
            NavMeshHit hit;
            if (NavMesh::samplePosition(p, 1, &hit)) return hit.position;
        }
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = engine.scene().createObject("Agent" + std::to_string(i));
        o.transform().setPosition(somewhere(5));
        auto* a = o.addComponent<NavMeshAgent>();
        a->setStoppingDistance(i % 3 == 0 ? 1.5f : 0.0f);
        a->setAutoBraking(i % 4 != 0);
        a->setObstacleAvoidanceType(static_cast<ObstacleAvoidanceType>(1 + i % 4));
        a->setDestination(somewhere(10));
        agents.push_back(a);
    }
    Trace trace;
    for (int frame = 0; frame < 600; ++frame) {
        for (NavMeshAgent* a : agents) {
            // One roll per agent and frame, with ranges that don't overlap, so at most one order
            // is given. Over 24000 agent-frames that makes about 480 halts or resumes, 120 new
            // destinations and 48 dropped paths.
            const float roll = rng.next();
            if (roll < 0.02f) a->setStopped(!a->isStopped());
            if (roll > 0.995f) a->setDestination(somewhere(10));
            if (roll > 0.4f && roll < 0.402f) a->resetPath();
        }
        engine.frame(1.0f / 60.0f);
        for (NavMeshAgent* a : agents) {
            const dtCrowdAgent* ag = nav->crowdAgent(*a);
            if (ag && ag->params.maxSpeed == 0 && a->hasPath()) ++trace.stillFrames;
            const Vec3 v[] = {a->nextPosition(), a->velocity(), a->desiredVelocity(),
                              a->transform().position()};
            for (const Vec3& x : v) trace.values.insert(trace.values.end(), {x.x, x.y, x.z});
            const Quat q = a->transform().rotation();
            trace.values.insert(trace.values.end(), {q.x, q.y, q.z, q.w});
        }
    }
    return trace;
}

// Agents standing still in a crowd skip its avoidance sampling; everyone must walk, halt and
// turn exactly as when every agent samples.
TEST(StillAgents, SkippingAvoidanceChangesNothing) {
    for (std::uint32_t seed : {5u, 61u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Trace plain = walk(seed, false);
        const Trace quick = walk(seed, true);
        EXPECT_GT(plain.stillFrames, 1000) << "too few agents stood still to tell";
        ASSERT_EQ(quick.values.size(), plain.values.size());
        size_t first = plain.values.size();
        // Stops at the first mismatch; written as a negated equality so that a NaN counts as one.
        // An agent fills 16 values a frame, so value 1300 belongs to frame 1300 / 640 = 2.
        for (size_t i = 0; i < plain.values.size() && first == plain.values.size(); ++i)
            if (!(quick.values[i] == plain.values[i])) first = i;
        EXPECT_EQ(first, plain.values.size())
            << "first differs at value " << first << " (frame " << first / (40 * 16) << ")";
    }
}

}  // namespace
