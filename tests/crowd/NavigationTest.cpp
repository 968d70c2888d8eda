#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "crowd/CrowdFixture.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"

using namespace Crowd;

namespace {

// An open floor with one citizen walking on it; the tests add blocks and other citizens.
class NavigationTest : public crowdtest::CrowdFixture {
protected:
    void SetUp() override {
        CrowdFixture::SetUp();
        installWalking();
        floor({120, 1, 120});  // wide enough to hold the fixture's anchors, where it is sent
        walker = citizen({0, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
        engine.frame(1.0f / 60.0f);
        nav = walker->walker->getNavigation();
        ASSERT_NE(nav, nullptr);
        ASSERT_NE(nav->agent(), nullptr);
        ASSERT_TRUE(nav->agent()->isOnNavMesh());
    }

    // The direction `degrees` about the vertical from straight ahead (+z).
    static wf::Vec3 heading(float degrees) {
        return wf::Quat::angleAxis(degrees, wf::Vec3::up()) * wf::Vec3{0, 0, 1};
    }

    // A block at chest height within the forward feeler's reach, in each of these directions.
    void blockAt(const std::vector<float>& headings) {
        for (float d : headings) {
            auto& b = engine.scene().createObject("Block");
            b.transform().setPosition(walker->position() + wf::Vec3::up() + heading(d) * 0.45f);
            b.addComponent<wf::BoxCollider>()->setSize({0.12f, 0.5f, 0.12f});
            blocks.push_back(&b);
        }
    }
    void clearBlocks() {
        for (wf::GameObject* b : blocks) engine.scene().destroy(*b);
        blocks.clear();
    }

    GajoCitizen* walker = nullptr;
    Navigation* nav = nullptr;
    std::vector<wf::GameObject*> blocks;
};

// Steering past an obstacle sets the agent's velocity to the free direction scaled by the
// frame's time: the same push whether the town has run a second or an hour, and half of it
// in a frame half as long.
TEST_F(NavigationTest, TheTurnPastAnObstacleIsScaledByTheFrameTime) {
    struct Case {
        float playedSeconds;  // how long the town has run before
        float frame;          // the frame's time
        std::vector<float> blocked;
        float freeHeading;  // the way it turns; NAN: nowhere to go
    } cases[] = {
        {0.0f, 1.0f / 60.0f, {0}, 30},           {0.0f, 1.0f / 20.0f, {0}, 30},
        {30.0f, 1.0f / 60.0f, {0}, 30},          {30.0f, 1.0f / 60.0f, {0, 30}, -30},
        {0.0f, 1.0f / 30.0f, {0, 30, -30}, NAN},
    };
    const wf::Vec3 velocity{0, 0, 2};
    float played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.playedSeconds << " s, frame " << c.frame
                                        << ", " << c.blocked.size() << " blocked");
        for (; played < c.playedSeconds; played += 1.0f / 60.0f) engine.frame(1.0f / 60.0f);
        blockAt(c.blocked);
        engine.frame(c.frame);  // the blocks take their place; the frame time is `c.frame`
        wf::NavMeshAgent* agent = nav->agent();
        wf::Animator& anim = animator(walker);
        nav->startWalking();
        nav->podeAndar = true;
        agent->setVelocity(velocity);
        anim.setSpeed(1.0f);
        nav->lateUpdate();
        const wf::Vec3 got = agent->velocity();
        if (std::isnan(c.freeHeading)) {
            EXPECT_TRUE(agent->isStopped());
            EXPECT_LT(got.magnitude(), 1e-6f);
            EXPECT_NEAR(anim.speed(), 0.9f, 1e-5f);
        } else {
            const wf::Vec3 want = heading(c.freeHeading) * (velocity.magnitude() * c.frame);
            EXPECT_NEAR(got.x, want.x, 1e-5f);
            EXPECT_NEAR(got.z, want.z, 1e-5f);
            EXPECT_FALSE(agent->isStopped());
        }
        agent->setStopped(false);
        clearBlocks();
        engine.frame(1.0f / 60.0f);
        played += 1.0f / 60.0f;
    }
}

// Stepping back from a partner and turning towards it move the body by themselves (the walker
// is stopped for the encounter): at the edge of the walkable ground they go no farther than the
// walking animation may, one unit past the mesh.
TEST_F(NavigationTest, AnEncounterAtTheEdgeOfTheGroundKeepsBothOnTheMesh) {
    wf::NavMeshHit edge;
    ASSERT_TRUE(wf::NavMesh::samplePosition({70, 0, 0}, 20.0f, &edge));
    const float x = edge.position.x - 0.3f;
    GajoCitizen* a = citizen({x, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
    GajoCitizen* b = citizen({x - 0.5f, 0, 0}, genes({1, 0, 0}, {1, 0, 0}));
    a->transform().setRotation(wf::Quat::lookRotation({-1, 0, 0}));  // its back to the edge
    b->transform().setRotation(wf::Quat::lookRotation({1, 0, 0}));
    engine.frame(1.0f / 60.0f);
    a->startInteraction(b, 20.0f);
    float farthest = 0;
    for (int f = 0; f < 20 * 60 && handler(a).isInteracting; ++f) {
        engine.frame(1.0f / 60.0f);
        for (GajoCitizen* g : {a, b}) {
            wf::NavMeshHit h;
            const bool near = wf::NavMesh::samplePosition(g->position(), 5.0f, &h);
            ASSERT_TRUE(near) << g->gameObject().name() << " at frame " << f;
            farthest = std::max(farthest, h.distance);
        }
    }
    EXPECT_LE(farthest, 1.0f);
    EXPECT_GT(a->position().x, x) << "it did step back";
}

// A body found off the ground is put back on the edge nearest to its agent. Five corrections to
// one and the same point mean it cannot get back by walking: it is marked outside the mesh.
// Corrections to different points (the agent moved between them) do not.
TEST_F(NavigationTest, ABodyOffTheGroundGoesBackToTheEdgeAndFiveSameCorrectionsMarkIt) {
    wf::NavMeshHit edge;
    ASSERT_TRUE(wf::NavMesh::samplePosition({70, 0, 0}, 20.0f, &edge));
    const float rim = edge.position.x;  // the walkable edge on +x
    struct Case {
        const char* name;
        bool agentMovesBetween;
        LocomotionMode after;
    };
    for (const Case c : {Case{"same point", false, LocomotionMode::OUTSIDE_NAVMESH},
                         Case{"moving", true, LocomotionMode::MODE_WALKING}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(nav->agent()->warp({rim - 1.0f, 0, 0}));
        nav->startWalking();
        nav->indexListaCorrigidos = 0;
        for (int k = 0; k < 5; ++k) {
            if (c.agentMovesBetween) {
                ASSERT_TRUE(nav->agent()->warp({rim - 1.0f, 0, 2.0f * k}));
            }
            walker->transform().setPosition({rim + 3.0f, 0, 2.0f * k});  // 3 past the edge
            EXPECT_FALSE(nav->verifyPositionInNavmesh()) << "correction " << k;
            const wf::Vec3 put = walker->position();
            EXPECT_NEAR(put.x, rim, 0.05f) << "correction " << k;
            EXPECT_TRUE(wf::NavMesh::samplePosition(put, 0.1f, &edge)) << "correction " << k;
            if (k < 4) {
                EXPECT_NE(nav->locomotionMode, LocomotionMode::OUTSIDE_NAVMESH);
            }
        }
        EXPECT_EQ(nav->locomotionMode, c.after);
        EXPECT_EQ(nav->indexListaCorrigidos, 5);
        // A sixth call is not recorded and starts the count again.
        walker->transform().setPosition({rim + 3.0f, 0, 0});
        nav->verifyPositionInNavmesh();
        EXPECT_EQ(nav->indexListaCorrigidos, 0);
    }
}

}  // namespace
