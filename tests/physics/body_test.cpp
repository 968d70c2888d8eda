// Rigid bodies: gravity, velocity, forces, constraints, and resting on static geometry.
#include <cmath>

#include "PhysicsFixture.h"

namespace wf::test {
namespace {

class BodyTest : public PhysicsTest {
protected:
    // The collider has a radius of 0.5, so a ball resting on a surface has its centre 0.5 above
    // it. Tests place their balls far enough apart not to touch.
    Rigidbody& ball(Vec3 at, bool gravity = true) {
        GameObject& o = object("Ball", at);
        sphere(o, 0.5f);
        auto* rb = o.addComponent<Rigidbody>();
        rb->setUseGravity(gravity);
        return *rb;
    }
};

TEST_F(BodyTest, GravityPullsDynamicBodiesOnly) {
    Rigidbody& falling = ball({0, 100, 0});
    Rigidbody& floating = ball({10, 100, 0}, false);
    Rigidbody& held = ball({20, 100, 0});
    held.setKinematic(true);
    fixedSteps(50);  // one second
    // Velocity gains 9.81 * 0.02 in each of the 50 steps. If each step moves the body with its
    // already updated velocity, the fall is 9.81 * 0.0004 * 1275, about 5.0 m, which the
    // position's tolerance of 0.15 allows for.
    EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
    // Stepped integration runs a little ahead of ½gt² (4.905 m); it must stay close.
    EXPECT_NEAR(falling.transform().position().y, 100 - 4.905f, 0.15f);
    EXPECT_EQ(floating.transform().position(), (Vec3{10, 100, 0}));
    EXPECT_EQ(held.transform().position(), (Vec3{20, 100, 0}));

    Physics::setGravity({0, 0, 0});
    Vec3 v = falling.velocity();
    fixedSteps(10);
    EXPECT_NEAR(falling.velocity().y, v.y, 1e-4f) << "no gravity, no more acceleration";
}

TEST_F(BodyTest, VelocityWrittenIsReadBackAndCarriesTheBody) {
    Rigidbody& rb = ball({0, 0, 0}, false);
    rb.setVelocity({3, 0, -1});  // before the first step: kept until the body exists
    EXPECT_EQ(rb.velocity(), (Vec3{3, 0, -1}));
    fixedSteps(50);
    // One second at 3 and -1 m/s, with gravity off and no drag set, so the distance equals the
    // velocity.
    EXPECT_NEAR(rb.transform().position().x, 3, 1e-3f);
    EXPECT_NEAR(rb.transform().position().z, -1, 1e-3f);
    rb.setVelocity({0, 2, 0});
    EXPECT_EQ(rb.velocity(), (Vec3{0, 2, 0}));
    fixedSteps(25);
    EXPECT_NEAR(rb.transform().position().y, 1, 1e-3f);

    // Decay at a rate of 5 for half a second leaves about 2 * e^-2.5 = 0.16 m/s, just under the
    // limit below. The lower bound checks that drag slows the body without stopping or reversing
    // it.
    rb.setDrag(5);
    fixedSteps(25);
    EXPECT_LT(rb.velocity().y, 0.2f) << "drag bleeds speed away";
    EXPECT_GT(rb.velocity().y, 0);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    float push;
    // For a push P on mass m over a step dt: P / m * dt for Force, P * dt for Acceleration, P / m
    // for Impulse and P itself for VelocityChange.
    float velocityAfterOneStep;
};

class ForceTest : public BodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTest, ChangesVelocityByItsMode) {
    const ForceCase& c = GetParam();
    Rigidbody& rb = ball({0, 0, 0}, false);
    rb.setMass(c.mass);
    // One step first, so that the push meets a body already in the world with its mass set.
    fixedSteps(1);
    rb.addForce({c.push, 0, 0}, c.mode);
    fixedSteps(1);
    EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep, 1e-4f);
    // A push left in place would add to the speed again here; Force would reach 0.2 instead of
    // 0.1.
    fixedSteps(1);
    EXPECT_NEAR(rb.velocity().x, c.velocityAfterOneStep, 1e-4f) << "applied once only";
}

// The last argument names each test after its case, so gtest needs the names to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, ForceTest,
                         ::testing::Values(
                             // 10 N on 2 kg for one 0.02 s step.
                             ForceCase{"Force", ForceMode::Force, 2, 10, 0.1f},
                             ForceCase{"Acceleration", ForceMode::Acceleration, 2, 10, 0.2f},
                             ForceCase{"Impulse", ForceMode::Impulse, 2, 10, 5},
                             ForceCase{"VelocityChange", ForceMode::VelocityChange, 2, 10, 10}),
                         [](const auto& info) { return info.param.name; });

// Frozen axes stay put while everything pushes on them: gravity, a sideways velocity, a spin.
struct FreezeCase {
    const char* name;
    unsigned constraints;
    bool movesX, movesY, movesZ;
};

class FreezeTest : public BodyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenPositionAxesStayPut) {
    const FreezeCase& c = GetParam();
    Rigidbody& rb = ball({1, 2, 3});
    rb.setConstraints(c.constraints);
    // Y gets no velocity here, so movement along it comes from gravity alone, while X and Z are
    // driven by this call.
    rb.setVelocity({4, 0, -4});
    fixedSteps(25);
    Vec3 p = rb.transform().position();
    // Exact comparisons on purpose: a frozen axis may not drift by even the smallest amount, in
    // position or in velocity.
    EXPECT_EQ(p.x != 1, c.movesX);
    EXPECT_EQ(p.y != 2, c.movesY);
    EXPECT_EQ(p.z != 3, c.movesZ);
    Vec3 v = rb.velocity();
    EXPECT_EQ(v.x == 0, !c.movesX);
    EXPECT_EQ(v.y == 0, !c.movesY);
    EXPECT_EQ(v.z == 0, !c.movesZ);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, FreezeTest,
    ::testing::Values(FreezeCase{"None", RigidbodyConstraints::None, true, true, true},
                      FreezeCase{"Y", RigidbodyConstraints::FreezePositionY, true, false, true},
                      FreezeCase{"XZ",
                                 RigidbodyConstraints::FreezePositionX |
                                     RigidbodyConstraints::FreezePositionZ,
                                 false, true, false},
                      FreezeCase{"All", RigidbodyConstraints::FreezePosition, false, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(BodyTest, FrozenRotationAxesStayPut) {
    Rigidbody& spinner = ball({0, 0, 0}, false);
    spinner.setConstraints(RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationZ);
    // With X and Z frozen, the 2 rad/s about Y remains. Over half a second that is about 1 rad, or
    // 57 degrees, so the check for more than 30 leaves room for some damping.
    spinner.setAngularVelocity({3, 2, 3});
    Rigidbody& still = ball({5, 0, 0}, false);
    still.setConstraints(RigidbodyConstraints::FreezeRotation);
    // Pushes about all three axes at once, so a single axis left free would show up as a changed
    // rotation.
    still.addTorque({5, 5, 5}, ForceMode::Impulse);
    fixedSteps(25);
    Vec3 up = spinner.transform().up();
    EXPECT_NEAR(up.y, 1, 1e-5f) << "only turned about the vertical";
    EXPECT_GT(Quat::angle(spinner.transform().rotation(), Quat::identity()), 30);
    EXPECT_EQ(still.transform().rotation(), Quat::identity());
}

// A body falls onto a floor and rests on it, whether its volume sits on its own object (centred
// or offset) or on a child (the child's volume is part of the body).
TEST_F(BodyTest, LandsAndRestsOnAStaticFloor) {
    // The box is 1 thick and centred at -0.5, which puts the floor's top at y = 0.
    GameObject& floor = object("Floor", {0, -0.5f, 0});
    box(floor, {20, 1, 20});
    Rigidbody& direct = ball({0, 3, 0});
    GameObject& carrier = object("Carrier", {5, 3, 0});
    Rigidbody& viaChild = *carrier.addComponent<Rigidbody>();
    // The wheel's centre is 0.5 below the carrier and its radius is 0.5, so the carrier comes to
    // rest 1.0 above the floor. Its rotation is frozen next, since tipping over the wheel would
    // change that height.
    sphere(object("Wheel", {5, 2.5f, 0}, &carrier), 0.5f);
    viaChild.setConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject& crate = object("Crate", {-5, 3, 0});
    box(crate, {1, 1, 1}).setCenter({0, 1, 0});
    crate.addComponent<Rigidbody>();
    // Three seconds; the longest fall here, the crate's 3.5 m, takes under one, which leaves time
    // to settle.
    fixedSteps(150);
    EXPECT_NEAR(direct.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(carrier.transform().position().y, 1.0f, 0.03f);
    EXPECT_NEAR(crate.transform().position().y, -0.5f, 0.03f) << "its box hangs 1 m above it";
    EXPECT_NEAR(crate.transform().position().x, -5, 1e-3f);
    EXPECT_NEAR(crate.transform().up().y, 1, 1e-3f);
    EXPECT_NEAR(direct.velocity().magnitude(), 0, 0.05f);

    // Moving the transform by hand places the body there.
    direct.transform().setPosition({-10, 3, 0});
    fixedSteps(1);
    EXPECT_NEAR(direct.transform().position().x, -10, 1e-4f);
    // One step of gravity lowers it by only a few millimetres, so a body still resting on the
    // floor, or pulled back to it, would fail.
    EXPECT_GT(direct.transform().position().y, 2.9f);
}

// A body that goes leaves its volumes in the world as static ones, also a volume moved out from
// under it just before.
TEST_F(BodyTest, VolumesOfARemovedBodyStayInTheWorld) {
    for (bool movedAway : {false, true}) {
        SCOPED_TRACE(movedAway ? "moved out from under the body first" : "below the body");
        // Each pass has its own z, because the wheel left behind by the first pass stays in the
        // world and must not be in the way of the second pass's ray.
        const float z = movedAway ? 20.0f : 10.0f;
        GameObject& carrier = object("Carrier", {0, 10, z});
        Rigidbody& rb = *carrier.addComponent<Rigidbody>();
        rb.setUseGravity(false);
        GameObject& wheel = object("Wheel", {0, 10, z}, &carrier);
        sphere(wheel, 0.5f);
        fixedSteps(1);
        // No step runs between this move and the removal of the body, so the volume changes parent
        // while the last step still had it under the body.
        if (movedAway) wheel.transform().setParent(&object("Stand", {0, 0, 0}).transform());
        // Destroys the Rigidbody component; the carrier and the wheel remain as objects.
        scene().destroy(rb);
        fixedSteps(2);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast({-5, 10, z}, {1, 0, 0}, &hit));
        // The ray starts at x = -5 and meets the sphere of radius 0.5 round x = 0 at -0.5. A null
        // rigidbody shows that the volume no longer belongs to a body.
        EXPECT_EQ(&hit.gameObject(), &wheel);
        EXPECT_EQ(hit.rigidbody(), nullptr);
        EXPECT_NEAR(hit.point.x, -0.5f, 1e-3f);
    }
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndReportsItsSpeed) {
    Rigidbody& rb = ball({0, 0, 0});
    rb.setKinematic(true);
    fixedSteps(1);
    for (int i = 0; i < 10; ++i) {
        rb.transform().translate({0.1f, 0, 0});
        fixedSteps(1);
    }
    EXPECT_NEAR(rb.position().x, 1, 1e-5f);
    // Moves of 0.1 in steps of 0.02 s make 5 m/s, although no velocity was ever set.
    EXPECT_NEAR(rb.velocity().x, 5, 1e-2f);
    rb.movePosition({2, 0, 0});
    fixedSteps(1);
    EXPECT_NEAR(rb.transform().position().x, 2, 1e-5f);
}

// A kinematic body's velocity is how its transform moved over the last step, whether it has
// volumes in Bullet's world or none, and whether or not its pose was synced between steps.
struct KinematicSpeedCase {
    const char* name;
    bool volume;
    bool syncBetweenSteps;
};

class KinematicSpeedTest : public BodyTest,
                           public ::testing::WithParamInterface<KinematicSpeedCase> {};

TEST_P(KinematicSpeedTest, VelocityIsTheLastStepsMove) {
    const KinematicSpeedCase& c = GetParam();
    GameObject& o = object("Mover", {1, 0, 2});
    if (c.volume) sphere(o, 0.5f);
    auto* rb = o.addComponent<Rigidbody>();
    rb->setKinematic(true);
    // Gives the body a pose from a completed step, from which the first move below is measured.
    fixedSteps(1);
    const float dt = engine.time().fixedDeltaTime;
    for (int i = 0; i < 3; ++i) {
        o.transform().translate({0.1f, 0, -0.05f});
        // Falls between the move and the turn, so the velocity must be measured from the pose at
        // the last step. Measured from the synced pose, the move would vanish and only the turn
        // would be seen.
        if (c.syncBetweenSteps) Physics::syncTransforms();
        o.transform().rotate({0, 10, 0});
        fixedSteps(1);
        SCOPED_TRACE("step " + std::to_string(i));
        // With dt = 0.02 the expected values are 5 and -2.5 m/s, and 10 degrees a step is about
        // 8.73 rad/s.
        EXPECT_NEAR(rb->velocity().x, 0.1f / dt, 1e-3f);
        EXPECT_NEAR(rb->velocity().z, -0.05f / dt, 1e-3f);
        EXPECT_NEAR(rb->angularVelocity().y, 10 * 3.14159265f / 180 / dt, 1e-3f);
    }
    // A step without a move must bring the speeds back to zero instead of keeping those of the
    // step before.
    fixedSteps(1);
    EXPECT_NEAR(rb->velocity().magnitude(), 0, 1e-3f) << "standing still";
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0, 2e-2f);
}

INSTANTIATE_TEST_SUITE_P(Bodies, KinematicSpeedTest,
                         ::testing::Values(KinematicSpeedCase{"InTheWorld", true, false},
                                           KinematicSpeedCase{"SyncedBetweenSteps", true, true},
                                           KinematicSpeedCase{"WithoutVolumes", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wf::test
