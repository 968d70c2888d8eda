/*
 * Checks mesh queries and agents against small scenes whose walkable shape can be worked out by
 * hand. Every test hands a scene builder to the fixture's load, then asks the static NavMesh
 * functions, which take no engine argument. Expected positions come from the sizes in the scene
 * and carry a tolerance, since the mesh only approximates that geometry. Search radii are chosen
 * to end clearly short of the nearest walkable ground or clearly past it.
 */
#include "platform/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/navigation/Terrain.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/SceneLoader.h"
#include "support/LogMatchers.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

using namespace wf;

namespace {

// A 20 x 20 floor round the origin with a 4 x 4 x 2 box standing in its middle. Agents have a
// radius of 0.5, so the walkable area ends about 0.5 from the floor's rim and the box's sides.
void arena(Scene& s) {
    s.createObject("Floor").addComponent<NavMeshSurface>()->size = {20, 1, 20};
    GameObject& box = s.createObject("Box");
    box.transform().setPosition({0, 1, 0});
    box.addComponent<NavMeshObstacle>()->size = {4, 2, 4};
}

// gtest makes a new fixture for each test, so the engine and its scene start afresh and a test may
// move objects or rebuild the mesh without touching the next one.
class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerNavigationTypes();
        installNavigation(engine);
    }
    // Queries follow directly, with no frame run in between, so the mesh has to be complete when
    // loadNow returns.
    void load(SceneManager::Builder build) {
        engine.scenes().registerScene("Nav", std::move(build));
        ASSERT_TRUE(engine.scenes().loadNow("Nav"));
    }
    Engine engine;
};

TEST_F(NavMeshTest, NearestPointOnAKnownMesh) {
    load(arena);
    ASSERT_TRUE(NavMesh::exists());
    struct Case {
        const char* what;
        Vec3 point;
        float maxDistance;
        bool found;
        Vec3 near;  // expected position
        float tolerance;
    };
    // Walkable ground runs from about 2.5 to 9.5 on either side of the origin. From x = 15 the rim
    // is some 5.5 away, so a radius of 10 finds it and 3 does not. From x = 0.5 the box's side is
    // about 2 away, within 4. The box's top, at y = 2, is inside the radius of the last two cases,
    // yet must not count as ground.
    const Case cases[] = {
        {"above open floor", {7, 0.5f, 7}, 1, true, {7, 0, 7}, 0.1f},
        {"beyond the rim", {15, 0, 3}, 10, true, {9.4f, 0, 3}, 0.3f},
        {"beyond the rim, too far", {15, 0, 3}, 3, false, {}, 0},
        {"inside the box: out to its side", {0.5f, 0, 0}, 4, true, {2.6f, 0, 0}, 0.35f},
        {"on top of the box: no island", {0, 2.05f, 0}, 0.5f, false, {}, 0},
        {"above the box", {0, 4, 0}, 2.5f, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::samplePosition(c.point, c.maxDistance, &hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found || !hit.hit) continue;
        EXPECT_LT(Vec3::distance(hit.position, c.near), c.tolerance)
            << hit.position.x << ", " << hit.position.y << ", " << hit.position.z;
        // The distance is the full 3D one from the point asked about, so height counts: about 0.5
        // in the first case.
        EXPECT_NEAR(hit.distance, Vec3::distance(c.point, hit.position), 1e-4f);
        EXPECT_EQ(hit.mask, 1);
    }
}

// Finds are remembered by the exact question; a mesh built again must answer afresh.
TEST_F(NavMeshTest, ASampleAskedAgainAfterARebuildSeesTheNewMesh) {
    load(arena);
    NavMeshHit first, again;
    ASSERT_TRUE(NavMesh::samplePosition({5, 0.2f, 0}, 0.5f, &first));
    ASSERT_TRUE(NavMesh::samplePosition({5, 0.2f, 0}, 0.5f, &again));
    EXPECT_EQ(again.position, first.position);
    EXPECT_EQ(again.distance, first.distance);
    // The box is 4 wide, so at x = 5 it covers 3 to 7 and the nearest free ground is about 2.5
    // from the sampled point, well outside the radius of 0.5. A remembered answer would still
    // report a find.
    engine.scene().find("Box")->transform().setPosition({5, 1, 0});
    NavMesh::rebuild();
    EXPECT_FALSE(NavMesh::samplePosition({5, 0.2f, 0}, 0.5f, &again)) << "the box stands there now";
    EXPECT_TRUE(NavMesh::samplePosition({0, 0.2f, 0}, 0.5f, &again)) << "and has left the middle";
}

TEST_F(NavMeshTest, ClosestEdgeOnAKnownMesh) {
    load(arena);
    struct Case {
        const char* what;
        Vec3 point;
        Vec3 edge;
        float tolerance;
    };
    // From x = 5 the box's edge is about 2.5 away and the rim 4.5; from x = 8.5 the rim is about 1
    // away and the box's edge 6. Inside the box, z = -0.5 makes the side at negative z the
    // nearest, about 2 away.
    const Case cases[] = {
        {"the box is nearer than the rim", {5, 0, 0.3f}, {2.6f, 0, 0.3f}, 0.35f},
        {"the rim is nearer than the box", {8.5f, 0, -3}, {9.4f, 0, -3}, 0.3f},
        {"from inside the box", {0, 0, -0.5f}, {0, 0, -2.6f}, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::findClosestEdge(c.point, &hit));
        EXPECT_LT(Vec3::distance(hit.position, c.edge), c.tolerance)
            << hit.position.x << ", " << hit.position.y << ", " << hit.position.z;
        // Measured in the ground plane, unlike samplePosition's distance, which includes height.
        EXPECT_NEAR(hit.distance,
                    std::hypot(hit.position.x - c.point.x, hit.position.z - c.point.z), 1e-4f);
    }
}

TEST_F(NavMeshTest, AreaMasksChooseTheAreasSearched) {
    load([](Scene& s) {
        // Two floors side by side: area 0 west of x = 0, area 1 east of it.
        GameObject& west = s.createObject("West");
        west.transform().setPosition({-5, 0, 0});
        west.addComponent<NavMeshSurface>()->size = {10, 1, 10};
        GameObject& east = s.createObject("East");
        east.transform().setPosition({5, 0, 0});
        auto* e = east.addComponent<NavMeshSurface>();
        e->size = {10, 1, 10};
        e->area = 1;
    });
    NavMeshHit hit;
    // A mask holds one bit per area, so area 1 is 1 << 1. The point lies 5 inside the east floor:
    // with area 0 alone, a radius of 1 finds nothing, while 6 reaches past x = 0 to the west
    // floor.
    ASSERT_TRUE(NavMesh::samplePosition({5, 0, 0}, 1, &hit, 1 << 1));
    EXPECT_EQ(hit.mask, 1 << 1);
    EXPECT_FALSE(NavMesh::samplePosition({5, 0, 0}, 1, &hit, 1 << 0));
    ASSERT_TRUE(NavMesh::samplePosition({5, 0, 0}, 6, &hit, 1 << 0));
    EXPECT_LT(hit.position.x, 0.1f);
    EXPECT_TRUE(NavMesh::samplePosition({5, 0, 0}, 1, &hit));
}

TEST_F(NavMeshTest, TerrainHeightComesFromTheTerrainElseTheMesh) {
    load([](Scene& s) {
        // A ramp from 0 (west) to 4 (east) over x in [0, 20], z in [0, 10].
        GameObject& ground = s.createObject("Ground");
        auto* t = ground.addComponent<Terrain>();
        t->size = {20, 4, 10};
        t->resolution = 2;
        // Two samples a side, x running fastest, as fractions of the height 4. At x = 5 of 20 the
        // ramp is at 0.25 * 4 = 1.
        t->heights = {0, 1, 0, 1};
        t->walkable = false;
        // A raised floor elsewhere with no terrain under it.
        GameObject& deck = s.createObject("Deck");
        deck.transform().setPosition({-20, 1.5f, 0});
        deck.addComponent<NavMeshSurface>()->size = {10, 1, 10};
    });
    struct Case {
        const char* what;
        Vec3 point;
        std::optional<float> height;
        float tolerance;
    };
    // Over the terrain the point's own y plays no part: 9 and -3 both give the ramp's height. The
    // deck's height is read from the mesh, hence the wider tolerance.
    const Case cases[] = {
        {"terrain, west end", {0, 9, 5}, 0.0f, 1e-4f},
        {"terrain, a quarter along", {5, -3, 5}, 1.0f, 1e-4f},
        {"no terrain: the mesh", {-20, 0, 0}, 1.5f, 0.15f},
        {"neither", {50, 0, 50}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto h = NavMesh::terrainHeight(c.point);
        ASSERT_EQ(h.has_value(), c.height.has_value());
        if (h) {
            EXPECT_NEAR(*h, *c.height, c.tolerance);
        }
    }
}

TEST_F(NavMeshTest, ASceneWithoutWalkableGeometryAnswersNone) {
    LogCapture log;
    NavMeshAgent* agent = nullptr;
    load([&](Scene& s) {
        s.createObject("Blocker").addComponent<NavMeshObstacle>();
        agent = s.createObject("Cat").addComponent<NavMeshAgent>();
    });
    NavMeshHit hit;
    // Set beforehand so that the check below proves a failed search clears it.
    hit.hit = true;
    EXPECT_FALSE(NavMesh::exists());
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 100, &hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::findClosestEdge({0, 0, 0}, &hit));
    EXPECT_FALSE(NavMesh::terrainHeight({0, 0, 0}));
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->setDestination({1, 0, 1}));
    EXPECT_THAT(log, HasLine(HasSubstr("setDestination can only be called on an active agent")));
    EXPECT_FALSE(agent->warp({1, 0, 1}));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
    engine.frame();

    Engine bare;  // navigation not installed at all
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 100, &hit));
    EXPECT_FALSE(NavMesh::terrainHeight({0, 0, 0}));
}

TEST_F(NavMeshTest, SceneFilesDescribeSurfacesObstaclesAndAgents) {
    load([this](Scene& s) {
        auto error = SceneLoader::build(s, Json::parse(R"({"objects": [
            {"name": "Floor", "components": [{"type": "NavMeshSurface", "size": [20, 1, 20]}]},
            {"name": "Box", "position": [0, 1, 0],
             "components": [{"type": "NavMeshObstacle", "size": [4, 2, 4]}]},
            {"name": "Cat", "position": [-6, 0.3, 0],
             "components": [{"type": "NavMeshAgent", "speed": 2, "stoppingDistance": 1.5,
                             "obstacleAvoidanceType": "Good", "baseOffset": 0.1}]}]})"),
                                        "nav.json", &engine.resources());
        EXPECT_FALSE(error) << *error;
    });
    auto* agent = engine.scene().find("Cat")->getComponent<NavMeshAgent>();
    ASSERT_TRUE(agent);
    EXPECT_FLOAT_EQ(agent->speed(), 2);
    EXPECT_FLOAT_EQ(agent->stoppingDistance(), 1.5f);
    EXPECT_EQ(agent->obstacleAvoidanceType(), ObstacleAvoidanceType::Good);
    EXPECT_TRUE(agent->isOnNavMesh()) << "agents of a scene join its mesh when it loads";
    // The cat starts at y = 0.3. The floor at 0 plus the baseOffset gives 0.1, and the tolerance
    // ends at 0.25, so an agent left at its starting height would fail.
    EXPECT_NEAR(agent->transform().position().y, 0.1f, 0.15f) << "placed on the surface";
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::samplePosition({0, 0, 0}, 2, &hit)) << "the box carves the floor";
}

}  // namespace
