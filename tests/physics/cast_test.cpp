// Ray casts, sphere casts and overlaps: every hit, nearest first, filtered by layer.
#include <random>
#include <string>

#include "PhysicsFixture.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace wf::test {
namespace {

using Names = std::vector<std::string>;

// Keeps the order of the hits and any duplicates, so comparing the result with an expected list
// checks sorting and count as well as membership.
Names namesOf(const std::vector<RaycastHit>& hits) {
    Names out;
    for (auto& h : hits) out.push_back(h.gameObject().name());
    return out;
}

// A row of volumes along +x, made out of order so that sorting is not an accident:
// Ball (sphere, layer 8) at x 2, Crate (box) at 4, Pole (upright capsule, layer 9) at 6,
// Mist (trigger box) at 8, Cart (kinematic body: box at 10 and a child sphere Bumper at 12),
// and Aside, a small sphere at (3, 0, 0.6) that a thin ray misses and a fat sphere hits.
class CastTest : public PhysicsTest {
protected:
    // Creation order matters here. OverlapSphereListsTouchedVolumesInCreationOrder relies on Ball,
    // Crate and Aside getting their volumes in that order, so a reshuffle must keep it or change
    // that test.
    CastTest() {
        box(object("Mist", {8, 0, 0}), {1, 1, 1}, true);
        GameObject& pole = object("Pole", {6, 0, 0});
        pole.setLayer(9);
        auto* capsule = pole.addComponent<CapsuleCollider>();
        capsule->setRadius(0.25f);
        capsule->setHeight(2);
        GameObject& cart = object("Cart", {10, 0, 0});
        cart.addComponent<Rigidbody>()->setKinematic(true);
        GameObject& ball = object("Ball", {2, 0, 0});
        ball.setLayer(8);
        sphere(ball, 0.5f);
        // The position is in world space although Cart is the parent: the ray test expects the
        // sphere to be entered at 12 - 0.5 = 11.5. Its volume is added before Cart's own box, so
        // creation order also differs from order along x within the one body.
        sphere(object("Bumper", {12, 0, 0}, &cart), 0.5f);
        box(cart, {1, 1, 1});
        box(object("Crate", {4, 0, 0}), {1, 1, 1});
        // Its centre lies 0.6 from the x axis. That is more than its radius of 0.3, so a ray along
        // the axis misses, but less than 0.3 + 0.5 = 0.8, so a cast sphere of radius 0.5 touches
        // it.
        sphere(object("Aside", {3, 0, 0.6f}), 0.3f);
    }
};

// One row of the ray table. The name becomes the suffix of the generated test's name, so it must
// be unique within the table and hold only letters, digits or underscores.
struct RayCase {
    const char* name;
    float maxDistance;
    std::uint32_t mask;
    QueryTriggers triggers;
    Names expected;
};

// GoogleTest builds a new fixture for each parameter, so every row casts into its own newly made
// row of volumes.
class RayTableTest : public CastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTableTest, HitsEverythingOnTheWayNearestFirst) {
    const RayCase& c = GetParam();
    auto hits = Physics::raycastAll({0, 0, 0}, {1, 0, 0}, c.maxDistance, c.mask, c.triggers);
    EXPECT_EQ(namesOf(hits), c.expected);
}

// Short ends at 5, past the near faces of Ball (1.5) and Crate (3.5) but before Pole's (5.75).
// Objects that never call setLayer answer to bit(0), which is not the same as a mask of 0: the
// latter selects no layer and must give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Filters, RayTableTest,
    ::testing::Values(
        RayCase{"Everything",
                Physics::kInfinity,
                Physics::kAllLayers,
                QueryTriggers::Collide,
                {"Ball", "Crate", "Pole", "Mist", "Cart", "Bumper"}},
        RayCase{"NoTriggers",
                Physics::kInfinity,
                Physics::kAllLayers,
                QueryTriggers::Ignore,
                {"Ball", "Crate", "Pole", "Cart", "Bumper"}},
        RayCase{"TwoLayers",
                Physics::kInfinity,
                LayerMask::bit(8) | LayerMask::bit(9),
                QueryTriggers::Collide,
                {"Ball", "Pole"}},
        RayCase{"DefaultLayerOnly",
                Physics::kInfinity,
                LayerMask::bit(0),
                QueryTriggers::Collide,
                {"Crate", "Mist", "Cart", "Bumper"}},
        RayCase{"Short", 5, Physics::kAllLayers, QueryTriggers::Collide, {"Ball", "Crate"}},
        RayCase{"NoLayers", Physics::kInfinity, 0, QueryTriggers::Collide, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CastTest, RayHitCarriesPointDistanceNormalAndObject) {
    // Distances must come back in world units whatever the length of the direction: Ball is
    // expected at 1.5, where a distance counted in multiples of the direction would read 0.75.
    auto hits = Physics::raycastAll({0, 0, 0}, {2, 0, 0});  // direction need not be unit length
    // Must stop the test on failure, because the loop below indexes six entry values by hit and
    // later lines read hits[4] and hits[5].
    ASSERT_EQ(hits.size(), 6u);
    // Each value is the centre's x less the half extent or radius facing the ray, such as 4 - 0.5
    // = 3.5 for Crate and 6 - 0.25 = 5.75 for Pole.
    const float entry[] = {1.5f, 3.5f, 5.75f, 7.5f, 9.5f, 11.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(hits[i].gameObject().name());
        EXPECT_NEAR(hits[i].distance, entry[i], 1e-3f);
        EXPECT_NEAR(hits[i].point.x, entry[i], 1e-3f);
        EXPECT_NEAR(hits[i].normal.x, -1, 1e-3f);
        EXPECT_NEAR(hits[i].normal.y, 0, 1e-3f);
        // A hit's transform is that of the object holding the collider, not of the body: for
        // Bumper it is Bumper's own, even though rigidbody() gives Cart's.
        EXPECT_EQ(&hits[i].transform(), &hits[i].collider->gameObject().transform());
    }
    EXPECT_EQ(hits[4].rigidbody(), scene().find("Cart")->getComponent<Rigidbody>());
    EXPECT_EQ(hits[5].rigidbody(), hits[4].rigidbody()) << "the child sphere belongs to the cart";
    RaycastHit nearest;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, &nearest));
    EXPECT_EQ(nearest.gameObject().name(), "Ball");
    // Nothing lies on the negative side of the origin. The call also shows that the pointer for
    // the nearest hit may be left out.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {-1, 0, 0}));
}

TEST_F(CastTest, SphereCastHitsWhatTheRayMissesNearestFirst) {
    auto hits = Physics::sphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0}, 20);
    EXPECT_EQ(namesOf(hits), (Names{"Ball", "Aside", "Crate", "Pole", "Mist", "Cart", "Bumper"}));
    // Distance is how far the sphere's centre travels until first touch, so for volumes met head
    // on it is the ray's entry less 0.5. Aside is met at a slant: the centres are 0.5 + 0.3 = 0.8
    // apart at touch and 0.6 of that is sideways, giving 3 - sqrt(0.64 - 0.36) = 2.4709.
    const float touch[] = {1.0f, 2.4709f, 3.0f, 5.25f, 7.0f, 9.0f, 11.0f};
    // The name check above lets the test go on after a failure, so the bound of 7 keeps the index
    // inside touch if too many hits come back.
    for (std::size_t i = 0; i < hits.size() && i < 7; ++i) {
        SCOPED_TRACE(hits[i].gameObject().name());
        EXPECT_NEAR(hits[i].distance, touch[i], 2e-2f);
    }
    // The first contact point lies on the ball's surface, facing the cast.
    ASSERT_FALSE(hits.empty());
    EXPECT_NEAR(hits[0].point.x, 1.5f, 2e-2f);
    EXPECT_NEAR(hits[0].normal.x, -1, 2e-2f);

    EXPECT_EQ(namesOf(Physics::sphereCastAll({0, 0, 0}, 0.5f, {1, 0, 0}, 20, LayerMask::bit(8))),
              Names{"Ball"});
}

TEST_F(CastTest, SphereCastStartingInsideReportsThatVolumeFirstAtZero) {
    // Starting at x 2 takes 2 off the distances of the previous test: Aside at 0.4709 and Crate at
    // 1.0 fall within 1.2, Pole at 3.25 does not.
    auto hits = Physics::sphereCastAll({2, 0, 0}, 0.5f, {1, 0, 0}, 1.2f);
    ASSERT_EQ(namesOf(hits), (Names{"Ball", "Aside", "Crate"}));
    EXPECT_EQ(hits[0].distance, 0);
    // With no surface to report, a cast that starts inside a volume gives its own start as the
    // point and the reversed direction as the normal. These are compared without tolerance.
    EXPECT_EQ(hits[0].point, (Vec3{2, 0, 0}));
    EXPECT_EQ(hits[0].normal, (Vec3{-1, 0, 0}));
    EXPECT_NEAR(hits[1].distance, 0.4709f, 2e-2f);
}

// A cast passes over the volumes on the object it is told to ignore, and only those: a
// body's child volume is still hit, and so is everything behind the ignored one.
struct IgnoreCase {
    const char* name;
    bool sphere;  // a sphere cast of radius 0.5 from `from`, else a thin ray
    Vec3 from;
    float maxDistance;
    // Looked up by name in the scene, so it must match an object made by CastTest.
    const char* ignored;
    Names expected;
};

class IgnoreTableTest : public CastTest, public ::testing::WithParamInterface<IgnoreCase> {};

TEST_P(IgnoreTableTest, PassesOverTheIgnoredObjectOnly) {
    const IgnoreCase& c = GetParam();
    const GameObject* ignored = scene().find(c.ignored);
    // Ends the case if the name is misspelt, before a null pointer can stand in for the object to
    // ignore.
    ASSERT_NE(ignored, nullptr);
    auto hits = c.sphere
                    ? Physics::sphereCastAll(c.from, 0.5f, {1, 0, 0}, c.maxDistance,
                                             Physics::kAllLayers, QueryTriggers::Collide, ignored)
                    : Physics::raycastAll(c.from, {1, 0, 0}, c.maxDistance, Physics::kAllLayers,
                                          QueryTriggers::Collide, ignored);
    EXPECT_EQ(namesOf(hits), c.expected);
}

// Cart and Bumper share one body, yet ignoring either leaves the other in the list: the match is
// on the collider's own object, not on its rigidbody. SphereFromInsideTheBall repeats the earlier
// cast from x 2, where Ball came first at distance 0, and expects the rest of the list unchanged.
INSTANTIATE_TEST_SUITE_P(
    Objects, IgnoreTableTest,
    ::testing::Values(
        IgnoreCase{"RayPastTheBall",
                   false,
                   {0, 0, 0},
                   20,
                   "Ball",
                   {"Crate", "Pole", "Mist", "Cart", "Bumper"}},
        IgnoreCase{"RayPastATrigger",
                   false,
                   {0, 0, 0},
                   20,
                   "Mist",
                   {"Ball", "Crate", "Pole", "Cart", "Bumper"}},
        IgnoreCase{"RayKeepsTheBodysChild",
                   false,
                   {0, 0, 0},
                   20,
                   "Cart",
                   {"Ball", "Crate", "Pole", "Mist", "Bumper"}},
        IgnoreCase{"RayKeepsTheChildsBody",
                   false,
                   {0, 0, 0},
                   20,
                   "Bumper",
                   {"Ball", "Crate", "Pole", "Mist", "Cart"}},
        IgnoreCase{"SphereFromInsideTheBall", true, {2, 0, 0}, 1.2f, "Ball", {"Aside", "Crate"}},
        IgnoreCase{"SphereKeepsTheBodysChild",
                   true,
                   {0, 0, 0},
                   20,
                   "Cart",
                   {"Ball", "Aside", "Crate", "Pole", "Mist", "Bumper"}}),
    [](const ::testing::TestParamInfo<IgnoreCase>& info) { return std::string(info.param.name); });

TEST_F(CastTest, OverlapSphereListsTouchedVolumesInCreationOrder) {
    // Aside is the nearest, its surface 0.6 - 0.3 = 0.3 from the centre against 0.5 for Ball and
    // Crate, yet it is expected last, which tells creation order from order by distance. Pole,
    // alone on layer 9, begins at 5.75 and is out of reach.
    auto found = Physics::overlapSphere({3, 0, 0}, 1.0f);
    Names names;
    for (Collider* c : found) names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (Names{"Ball", "Crate", "Aside"}));
    EXPECT_TRUE(Physics::overlapSphere({3, 0, 0}, 1.0f, LayerMask::bit(9)).empty());
}

// Queries between steps see static volumes where their transforms were at the last step, and
// bodies where the last step left them, even fast ones.
TEST_F(PhysicsTest, CastsSeeTheWorldAsTheLastStepLeftIt) {
    GameObject& door = object("Door", {0, 0, 5});
    box(door, {2, 2, 0.2f});
    GameObject& rocket = object("Rocket", {0, 50, 0});
    sphere(rocket, 0.5f);
    auto* rb = rocket.addComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, -100, 0});  // 2 m per step
    // Brings both new objects into the simulation and uses up the first of the rocket's five
    // steps.
    fixedSteps(1);

    // Moves only the transform. The first cast must still meet the face at 5 - 0.1 = 4.9; after
    // syncTransforms, with no step in between, it must be at 9 - 0.1 = 8.9.
    door.transform().setPosition({0, 0, 9});
    auto hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(namesOf(hits), Names{"Door"});
    EXPECT_NEAR(hits[0].distance, 4.9f, 1e-3f) << "not moved until the next step";
    Physics::syncTransforms();
    hits = Physics::raycastAll({0, 0, 0}, {0, 0, 1}, 20);
    ASSERT_EQ(namesOf(hits), Names{"Door"});
    EXPECT_NEAR(hits[0].distance, 8.9f, 1e-3f);

    // Five steps in all at 2 m each take the rocket from 50 to 40, exactly in line because gravity
    // is off.
    fixedSteps(4);
    float y = rocket.transform().position().y;
    EXPECT_NEAR(y, 40, 1e-3f);
    // Cast at the height the transform reports, so a hit at 5 - 0.5 = 4.5 shows that the volume
    // and the transform agree after the steps.
    hits = Physics::raycastAll({-5, y, 0}, {1, 0, 0}, 10);
    ASSERT_EQ(namesOf(hits), Names{"Rocket"});
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
}

// Short casts look for what is near on a grid of the ground instead of walking Bullet's
// broad-phase trees; the answers must be the same to the last bit, on a world that moves,
// loses objects and gains new ones between the casts.
TEST_F(PhysicsTest, CastsOnTheQueryGridAnswerAsTheBroadPhaseDoes) {
    // A fixed seed makes a failing round and cast number repeatable. Every draw shares this
    // generator, so adding or reordering one changes all the worlds and queries after it.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> across(-30, 30), up(0, 3), unit(-1, 1), size(0.2f, 1.5f);
    std::vector<GameObject*> movers;
    // Of every four objects one is a static sphere, one a static box and two are capsules on
    // kinematic bodies, kept in movers. Names start again at o0 on each call, which does no harm
    // because answers are compared by collider pointer.
    auto populate = [&](int count) {
        for (int i = 0; i < count; ++i) {
            GameObject& o = object("o" + std::to_string(i), {across(rng), up(rng), across(rng)});
            o.setLayer(i % 3 == 0 ? 8 : 0);
            switch (i % 4) {
                case 0:
                    sphere(o, 0.5f * size(rng));
                    break;
                case 1:
                    box(o, {size(rng), size(rng), size(rng)}, i % 7 == 0);
                    break;
                default: {
                    auto* c = o.addComponent<CapsuleCollider>();
                    c->setRadius(0.3f * size(rng));
                    c->setHeight(2 * size(rng));
                    o.addComponent<Rigidbody>()->setKinematic(true);
                    movers.push_back(&o);
                }
            }
        }
    };
    populate(300);
    box(object("Ground", {0, -0.5f, 0}), {200, 1, 200});  // wider than the grid's cells
    physics_detail::PhysicsWorld& world = physics().world();
    // Compares floats with == on purpose, and position by position, so a different order or a
    // difference in the last bit counts as a failure.
    auto same = [](const std::vector<RaycastHit>& a, const std::vector<RaycastHit>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].collider != b[i].collider || a[i].distance != b[i].distance ||
                !(a[i].point == b[i].point) || !(a[i].normal == b[i].normal))
                return false;
        return true;
    };
    int hits = 0;
    for (int round = 0; round < 6; ++round) {
        // Must come before fixedSteps below, since queries see transforms as of the last step.
        for (GameObject* m : movers)
            m->transform().setPosition(m->transform().position() + Vec3{unit(rng), 0, unit(rng)});
        if (round == 2) {
            // Destroys every third mover, 50 of the 150. The list is then cleared because it holds
            // pointers to destroyed objects; the survivors stay in the world but no longer move,
            // and the 40 new objects bring 20 new movers.
            for (std::size_t i = 0; i < movers.size(); i += 3)
                scene().destroyImmediately(*movers[i]);
            movers.clear();
            populate(40);
        }
        fixedSteps(1);
        for (int q = 0; q < 400; ++q) {
            const Vec3 from{across(rng), up(rng), across(rng)};
            const Vec3 dir{unit(rng), 0.3f * unit(rng), unit(rng)};
            const float length = 4 * size(rng), radius = 0.5f * size(rng);
            const std::uint32_t mask = q % 2 ? Physics::kAllLayers : LayerMask::bit(8);
            std::vector<RaycastHit> ray[2], cast[2];
            std::vector<Collider*> overlap[2];
            // Index 0 holds the answers without the grid and index 1 those with it. The query is
            // drawn before this loop so that both sides get the same one.
            for (int grid = 0; grid < 2; ++grid) {
                world.setQueryGrid(grid == 1);
                ray[grid] = Physics::raycastAll(from, dir, length, mask);
                cast[grid] = Physics::sphereCastAll(from, radius, dir, length, mask);
                overlap[grid] = Physics::overlapSphere(from, radius + 1, mask);
            }
            SCOPED_TRACE("round " + std::to_string(round) + ", cast " + std::to_string(q));
            ASSERT_TRUE(same(ray[0], ray[1]));
            ASSERT_TRUE(same(cast[0], cast[1]));
            ASSERT_EQ(overlap[0], overlap[1]);
            // Counting one side is enough, as the assertions above have just shown the two equal.
            hits += static_cast<int>(ray[0].size() + cast[0].size() + overlap[0].size());
        }
    }
    world.setQueryGrid(true);
    // Guards against an empty success: two sides that both find nothing would agree on every cast.
    EXPECT_GT(hits, 1000) << "the casts should meet the world often enough to compare";
}

// Uses no fixture, so the engine has the physics types registered but no physics system. A frame
// runs with a collider in the scene before the queries, which must then return empty lists instead
// of failing.
TEST(PhysicsFacadeTest, AnswersNothingWithoutAPhysicsSystem) {
    Engine engine;
    registerPhysicsTypes();
    GameObject& o = engine.scene().createObject("Lonely");
    o.addComponent<SphereCollider>();
    engine.frame();
    EXPECT_TRUE(Physics::raycastAll({0, 0, -5}, {0, 0, 1}).empty());
    EXPECT_TRUE(Physics::overlapSphere({0, 0, 0}, 1).empty());
}

}  // namespace
}  // namespace wf::test
