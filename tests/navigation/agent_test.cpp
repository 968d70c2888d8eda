/*
 * Drives navigation agents through whole engine frames and checks where they go and what they
 * report. The fixture installs navigation on its own Engine and registers the Arena scene. A test
 * calls load(), gets its agents from the extra hook while the scene is built or from spawn()
 * afterwards, and then steps time with run() or runUntil(). Many checks compare the body's
 * transform with nextPosition(), the simulated agent, because the two can be made to part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Log.h"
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
#include "support/LogMatchers.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

using namespace wf;

namespace {

// Converts seconds to a number of engine.frame() calls, so run(1) steps about 60 frames.
constexpr float kFrame = 1.0f / 60.0f;

// The box reaches 2 from the origin on x and z, and the extra 0.1 is a margin. An agent of radius
// 0.5 keeps its centre near 2.5, so a correct walk stays well clear of this limit. Height is
// ignored.
bool insideBox(Vec3 p) {
    return std::fabs(p.x) < 2.1f && std::fabs(p.z) < 2.1f;
}

// Leaves height out, so an agent resting slightly above or below the floor still counts as being
// at its goal.
float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The 20 x 20 floor with a 4 x 4 box in the middle; agents are placed by the tests.
class AgentTest : public ::testing::Test {
protected:
    // Navigation is installed before any scene loads. The builder captures the fixture and reads
    // its members only when load() runs it.
    void SetUp() override {
        registerNavigationTypes();
        installNavigation(engine);
        engine.scenes().registerScene("Arena", [this](Scene& s) {
            s.createObject("Floor").addComponent<NavMeshSurface>()->size = {20, 1, 20};
            GameObject& box = s.createObject("Box");
            box.transform().setPosition({0, 1, 0});
            box.addComponent<NavMeshObstacle>()->size = {4, 2, 4};
            if (extra) extra(s);
        });
    }
    // Returns void because a failing ASSERT_ macro returns from the function it stands in.
    void load() { ASSERT_TRUE(engine.scenes().loadNow("Arena")); }
    // Places the object before adding the agent, so the component starts from its final position.
    NavMeshAgent* spawn(const char* name, Vec3 at) {
        GameObject& o = engine.scene().createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }
    // Frames until `done` or `seconds` pass; `each` runs after every frame.
    bool runUntil(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& each = {}) {
        // The condition is tested after the frame and after the callback, so at least one frame
        // runs before success and the callback also sees the final frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            engine.frame();
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
    // The condition is never true, so the whole time is used up.
    void run(float seconds) {
        runUntil([] { return false; }, seconds);
    }

    Engine engine;
    // Called last by the Arena builder, so a test has to set it before load(); left empty, it adds
    // nothing.
    std::function<void(Scene&)> extra;
};

TEST_F(AgentTest, WalksAroundTheObstacleToItsDestination) {
    NavMeshAgent* agent = nullptr;
    extra = [&](Scene& s) {
        GameObject& cat = s.createObject("Cat");
        // At z = 0.2 the straight line to the goal still crosses the box, but the way round the +z
        // side is slightly shorter.
        cat.transform().setPosition({-6, 0, 0.2f});
        agent = cat.addComponent<NavMeshAgent>();
    };
    load();
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vec3 goal{6, 0, 0.2f};
    ASSERT_TRUE(agent->setDestination(goal));
    // setDestination() only requests a path; the next frame computes it, which turns pathPending
    // off and hasPath on.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    engine.frame();
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // The straight line is 12 long. Round corners near (-2.5, 2.5) and (2.5, 2.5) it is about 4.2
    // + 5 + 4.2 = 13.4, so 12.5 tells a bent path from a straight one.
    EXPECT_GT(agent->remainingDistance(), 12.5f) << "the path bends round the box";
    EXPECT_FALSE(insideBox(agent->steeringTarget()));

    bool wentThrough = false, facedAhead = true;
    float widest = 0;
    bool arrived = runUntil(
        [&] { return agent->remainingDistance() < 0.05f && agent->velocity().magnitude() < 0.05f; },
        10,
        [&] {
            Vec3 p = agent->transform().position();
            wentThrough = wentThrough || insideBox(p);
            widest = std::max(widest, std::fabs(p.z));
            Vec3 v = agent->velocity();
            // Facing is compared only above speed 2, so starting and stopping do not count; 45
            // degrees leaves room for turning at corners.
            if (v.magnitude() > 2 && Vec3::angle(agent->transform().forward(), v) > 45)
                facedAhead = false;
        });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(wentThrough);
    // Passing the box takes the centre out to about 2 + 0.5 = 2.5 on z.
    EXPECT_GT(widest, 2.4f);
    EXPECT_TRUE(facedAhead) << "the body turns to where it walks";
    EXPECT_LT(flatDistance(agent->transform().position(), goal), 0.15f);
    EXPECT_LT(Vec3::distance(agent->transform().position(), agent->nextPosition()), 1e-4f);
    EXPECT_EQ(agent->destination(), goal);
}

TEST_F(AgentTest, AgentsWalkingAtEachOtherGiveWay) {
    struct Case {
        ObstacleAvoidanceType quality;
        float closestAtLeast, closestAtMost;
    };
    // With avoidance they steer round each other early; without it they only bump (the crowd
    // still keeps two radii of 0.5 from overlapping).
    const Case cases[] = {{ObstacleAvoidanceType::None, 0.9f, 1.1f},
                          {ObstacleAvoidanceType::Low, 1.2f, 100},
                          {ObstacleAvoidanceType::High, 1.2f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        // Arena is loaded again and both agents are spawned anew for each case, so no pointer from
        // an earlier case is used.
        load();
        NavMeshAgent* a = spawn("A", {-6, 0, 6});
        NavMeshAgent* b = spawn("B", {6, 0, 6.05f});
        for (NavMeshAgent* x : {a, b}) x->setObstacleAvoidanceType(c.quality);
        ASSERT_TRUE(a->setDestination({6, 0, 6}));
        ASSERT_TRUE(b->setDestination({-6, 0, 6.05f}));
        // Larger than any distance that occurs here (they start 12 apart), so the first frame
        // replaces it.
        float closest = 100;
        bool arrived = runUntil(
            [&] { return a->remainingDistance() < 0.1f && b->remainingDistance() < 0.1f; }, 12,
            [&] {
                closest = std::min(
                    closest, flatDistance(a->transform().position(), b->transform().position()));
            });
        EXPECT_TRUE(arrived);
        // Without avoidance the closest approach should be about the two radii, 1.0. With it, 1.2
        // demands a visible gap, and the upper bound of 100 is no limit.
        EXPECT_GE(closest, c.closestAtLeast);
        EXPECT_LE(closest, c.closestAtMost);
    }
}

TEST_F(AgentTest, StoppingDistanceAndBraking) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
        float nearest, farthest;  // where the agent comes to rest, from the destination
    };
    // In the last row the agent starts braking 2 from the goal and slides 3.5 * 3.5 / (2 * 8) =
    // 0.77, so it rests at about 1.23, inside 0.9 to 1.5.
    const Case cases[] = {
        {0, true, 0, 0.1f},
        {2, true, 1.9f, 2.1f},
        // Full speed (3.5) until the stopping distance, then 8 m/s^2 of braking: ~0.77 further.
        {2, false, 0.9f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stoppingDistance) + (c.autoBraking ? " braking" : ""));
        load();
        NavMeshAgent* agent = spawn("Cat", {-6, 0, -6});
        agent->setStoppingDistance(c.stoppingDistance);
        agent->setAutoBraking(c.autoBraking);
        const Vec3 goal{6, 0, -6};
        ASSERT_TRUE(agent->setDestination(goal));
        // Walking 12 at speed 3.5 takes about 3.4 seconds, which leaves time to come to rest.
        run(6);
        float d = flatDistance(agent->transform().position(), goal);
        EXPECT_GE(d, c.nearest);
        EXPECT_LE(d, c.farthest);
        EXPECT_LT(agent->velocity().magnitude(), 0.05f);
        // Coming to rest does not drop the path, and remainingDistance() keeps reporting the gap
        // that is left. The route is straight and clear of the box, so that equals the flat
        // distance.
        EXPECT_TRUE(agent->hasPath());
        EXPECT_NEAR(agent->remainingDistance(), d, 0.05f);
    }
}

TEST_F(AgentTest, AStoppedAgentHaltsAndResumesItsPath) {
    load();
    NavMeshAgent* agent = spawn("Cat", {-6, 0, -6});
    const Vec3 goal{6, 0, -6};
    ASSERT_TRUE(agent->setDestination(goal));
    run(1);
    agent->setStopped(true);
    run(1);
    // Taken after a second of braking, so any later change is drift and not the end of the halt.
    Vec3 held = agent->transform().position();
    EXPECT_LT(agent->velocity().magnitude(), 0.01f);
    run(0.5f);
    EXPECT_LT(Vec3::distance(agent->transform().position(), held), 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    agent->setStopped(false);
    run(5);
    EXPECT_LT(flatDistance(agent->transform().position(), goal), 0.15f);
}

TEST_F(AgentTest, WithoutUpdatePositionTheBodyStaysAndTheGameMovesIt) {
    load();
    NavMeshAgent* agent = spawn("Cat", {-6, 0, -6});
    agent->setUpdatePosition(false);
    ASSERT_TRUE(agent->setDestination({6, 0, -6}));
    run(1);
    EXPECT_LT(flatDistance(agent->transform().position(), {-6, 0, -6}), 1e-4f);
    // Distance walked along x from the start at -6.
    float ahead = agent->nextPosition().x - -6.0f;
    EXPECT_GT(ahead, 2) << "the simulated agent walks on alone";

    // Pulled back to the body, as root-motion code does every frame.
    agent->setNextPosition(agent->transform().position());
    EXPECT_LT(flatDistance(agent->nextPosition(), {-6, 0, -6}), 1e-3f);
    // Pushed into the box: it stops at the box's edge instead of entering it.
    agent->warp({-3, 0, 0});
    // The agent starts 1 outside the box's side at x = -2. The mesh ends about 0.5 before that
    // side, near -2.5, and -2.3 allows for its rough edge.
    agent->setNextPosition({0, 0, 0});
    EXPECT_LT(agent->nextPosition().x, -2.3f);

    // A written velocity moves the agent that way at the next step.
    agent->warp({-6, 0, 6});
    agent->setVelocity({0, 0, -3});
    engine.frame();
    // One frame at speed 3 covers 3 / 60 = 0.05; asking for 0.04 leaves a little slack.
    EXPECT_LT(agent->nextPosition().z, 6 - 0.04f);
}

TEST_F(AgentTest, WarpAndMovesByOtherCode) {
    load();
    LogCapture log;
    NavMeshAgent* agent = spawn("Cat", {-6, 0, -6});
    ASSERT_TRUE(agent->setDestination({6, 0, -6}));
    run(0.2f);
    ASSERT_TRUE(agent->warp({5, 0.3f, 5}));
    EXPECT_LT(Vec3::distance(agent->transform().position(), {5, 0, 5}), 0.15f);
    EXPECT_FALSE(agent->hasPath());
    // The nearest walkable point is about 2.5 away, at the box's side.
    EXPECT_FALSE(agent->warp({0, 0, 0})) << "the middle of the box is far from the mesh";
    EXPECT_THAT(log, HasLine(HasSubstr("to warp to")));
    EXPECT_LT(Vec3::distance(agent->transform().position(), {5, 0, 5}), 0.15f);
    EXPECT_TRUE(agent->isOnNavMesh()) << "a failed warp leaves the agent where it was";

    // Game code puts the body somewhere else: the agent goes with it.
    agent->transform().setPosition({-5, 0, 5});
    // The moved body is picked up during a frame, so one has to run before nextPosition() is
    // compared.
    engine.frame();
    EXPECT_LT(flatDistance(agent->nextPosition(), {-5, 0, 5}), 0.05f);
    EXPECT_LT(flatDistance(agent->transform().position(), {-5, 0, 5}), 0.05f);

    // Agents off the mesh stay out of the crowd and say so.
    NavMeshAgent* lost = spawn("Lost", {50, 0, 50});
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_THAT(
        log, HasLine(HasSubstr("NavMeshAgent on 'Lost': not close enough to the navigation mesh")));
    // A successful warp also brings in an agent that had been left off the mesh.
    EXPECT_TRUE(lost->warp({1, 0, 8}));
    EXPECT_TRUE(lost->isOnNavMesh());
}

TEST_F(AgentTest, ACrowdOfManyAgentsAllWalk) {
    load();
    std::vector<NavMeshAgent*> agents;
    // Two blocks of 15 columns and 5 rows, at z = -8 to -4 and z = 4 to 8, clear of the box.
    // Columns are 1.2 apart, more than two radii, and run from x = -9 to 7.8.
    for (int i = 0; i < 150; ++i) {
        float x = -9 + static_cast<float>(i % 15) * 1.2f,
              z = i < 75 ? -8.0f + static_cast<float>(i / 15)
                         : 4.0f + static_cast<float>((i - 75) / 15);
        agents.push_back(spawn("Cat", {x, 0, z}));
    }
    auto* system = engine.system<NavigationSystem>();
    EXPECT_EQ(system->agentCount(), 150u);
    for (size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->isOnNavMesh()) << i;
        Vec3 p = agents[i]->transform().position();
        // Mirroring x sends the two halves of each row through each other. The middle columns have
        // the shortest way, -0.6 to 0.6, which is 1.2 and still more than the 1 that counts as
        // moved.
        ASSERT_TRUE(agents[i]->setDestination({-p.x, 0, p.z}));
    }
    std::vector<Vec3> start;
    for (auto* a : agents) start.push_back(a->transform().position());
    run(2);
    int moved = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        if (Vec3::distance(agents[i]->transform().position(), start[i]) > 1) ++moved;
    // Up to nine agents may be held up by the crowd.
    EXPECT_GT(moved, 140);

    // Removing agents mid-walk leaves the others walking.
    for (size_t i = 0; i < agents.size(); i += 2) engine.scene().destroy(agents[i]->gameObject());
    // The even-numbered agents were destroyed, so their pointers must not be used from here on;
    // agents[1] is one of the 75 left.
    run(0.5f);
    EXPECT_EQ(system->agentCount(), 75u);
    EXPECT_TRUE(agents[1]->isOnNavMesh());
}

}  // namespace
