#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "navigation/NearestPolyCheck.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/navigation/Terrain.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

using namespace wf;

namespace {

void surface(Scene& s, const char* name, Vec3 at, Vec3 size, int area = 0,
             NavMeshSurfaceShape shape = NavMeshSurfaceShape::Plane) {
    GameObject& o = s.createObject(name);
    o.transform().setPosition(at);
    auto* m = o.addComponent<NavMeshSurface>();
    m->size = size;
    m->area = area;
    m->shape = shape;
}

// A floor with a box in it, as the agents' tests use.
void arena(Scene& s) {
    surface(s, "Floor", {}, {20, 1, 20});
    GameObject& box = s.createObject("Box");
    box.transform().setPosition({0, 1, 0});
    box.addComponent<NavMeshObstacle>()->size = {4, 2, 4};
}

// Levels over one another: a floor, a deck high above part of it (a second storey), a low step
// within climbing height of the floor, and a strip of another area beside them.
void storeys(Scene& s) {
    surface(s, "Floor", {}, {24, 1, 24});
    surface(s, "Deck", {3, 2.6f, -2}, {10, 0.2f, 8}, 0, NavMeshSurfaceShape::Box);
    surface(s, "Step", {-6, 0.15f, 6}, {5, 0.3f, 5}, 0, NavMeshSurfaceShape::Box);
    surface(s, "Strip", {0, 0.05f, 14}, {24, 1, 4}, 1);
    GameObject& pillar = s.createObject("Pillar");
    pillar.transform().setPosition({-5, 1, -5});
    pillar.addComponent<NavMeshObstacle>()->size = {1.5f, 2, 1.5f};
}

// Rolling ground: the detail surface of each polygon rises and falls, so the height under a
// point depends on which of its triangles is asked.
void hills(Scene& s) {
    GameObject& ground = s.createObject("Ground");
    ground.transform().setPosition({-15, 0, -15});
    auto* t = ground.addComponent<Terrain>();
    t->size = {30, 3, 30};
    t->resolution = 7;
    for (int z = 0; z < 7; ++z)
        for (int x = 0; x < 7; ++x)
            t->heights.push_back(0.5f + 0.4f * std::sin(1.3f * x) * std::cos(0.9f * z));
}

// The cell index must give what Detour's own search gives, polygon and point, on every kind of
// mesh and box; ties between neighbours (a point on their shared edge) go the same way.
TEST(NearestPolyIndex, AnswersAsDetoursOwnSearch) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> build;
    };
    const Case cases[] = {{"arena", arena}, {"storeys", storeys}, {"hills", hills}};
    for (const Case& c : cases)
        for (std::uint32_t seed : {1u, 77u, 4242u}) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            registerNavigationTypes();
            Engine engine;
            installNavigation(engine);
            engine.scenes().registerScene("Nav", c.build);
            ASSERT_TRUE(engine.scenes().loadNow("Nav"));
            const auto* nav = engine.system<NavigationSystem>();
            ASSERT_TRUE(nav->hasMesh());
            const test::NearestPolyTally t = test::compareNearestPoly(*nav, seed, 1500);
            EXPECT_EQ(t.differ, 0) << t.firstDifference;
            EXPECT_GT(t.found, t.asked / 4) << "the points mostly miss the mesh";
            EXPECT_LT(t.found, t.asked) << "some points should find nothing";
        }
}

}  // namespace
