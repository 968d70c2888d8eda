#include <gtest/gtest.h>

#include "navigation/NearestPolyCheck.h"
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

}  // namespace
