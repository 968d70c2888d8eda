#include <gtest/gtest.h>

#include <vector>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "crowd/population/Global.h"
#include "navigation/NearestPolyCheck.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "support/SceneHarness.h"

namespace {

// The walkers' mesh queries go through a cell index of the town's mesh: on the shipped town it
// must find what Detour's own search finds, polygon and point.
TEST(TownNavMesh, NearestPolygonsAreDetoursOwn) {
    wf::test::SceneHarness h;
    ASSERT_TRUE(h.load("Town"));
    const auto* nav = h.engine().system<wf::NavigationSystem>();
    ASSERT_TRUE(nav && nav->hasMesh());
    for (std::uint32_t seed : {3u, 19u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const wf::test::NearestPolyTally t = wf::test::compareNearestPoly(*nav, seed, 4000);
        EXPECT_EQ(t.differ, 0) << t.firstDifference;
        EXPECT_GT(t.found, t.asked / 4) << "the points mostly miss the mesh";
    }
}

// Every citizen's body after half a simulated minute of the town with 100 citizens.
std::vector<float> townBodies(bool stillSkipAvoidance) {
    Crowd::CitizenFactory::resetAll();
    Crowd::Global::resetAll();
    Crowd::FactoryWorld::agentsOverride = 100;
    std::vector<float> bodies;
    {
        wf::test::SceneHarness h({.seed = 5, .assetsDir = {}});
        EXPECT_TRUE(h.load("Town"));
        h.engine().system<wf::NavigationSystem>()->setStillAgentsSkipAvoidance(stillSkipAvoidance);
        h.frames(30 * 60);
        for (wf::NavMeshAgent* a : h.engine().scene().findObjectsOfType<wf::NavMeshAgent>()) {
            const wf::Vec3 p = a->transform().position();
            const wf::Quat q = a->transform().rotation();
            bodies.insert(bodies.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
    }
    Crowd::FactoryWorld::agentsOverride.reset();
    Crowd::CitizenFactory::resetAll();
    return bodies;
}

// Citizens standing still skip the crowd's avoidance sampling: the town must play out the same.
TEST(TownNavMesh, StillCitizensSkippingAvoidanceChangeNothing) {
    const std::vector<float> plain = townBodies(false);
    const std::vector<float> quick = townBodies(true);
    EXPECT_GT(plain.size(), 50u * 7);
    EXPECT_EQ(quick, plain);
}

}  // namespace
