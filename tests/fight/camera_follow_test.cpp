/*
 * Checks where the follow camera stands after single frames: its start on the target, its damped
 * movement, its limits on x and the optional area volume. The fixture loads a camera and a target
 * tagged Player but runs no frame, so a test can set fields before the camera starts. Most tests
 * then move the target, run one frame and compare positions.
 */
#include <gtest/gtest.h>

#include "fight/CameraFollow.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "support/SceneHarness.h"

namespace {

class CameraFollowTest : public ::testing::Test {
protected:
    // The cached pointers belong to objects of the loaded scene and are good only while it stays
    // loaded.
    void SetUp() override {
        h.addScene("Follow", [](wf::Scene& s) {
            auto& target = s.createObject("Target");
            target.setTag("Player");
            target.transform().setPosition({2, 1, 0});
            s.createObject("Camera").addComponent<CameraFollow>();
        });
        ASSERT_TRUE(h.load("Follow"));
        cam = h.get<CameraFollow>("Camera");
        target = &h.object("Target")->transform();
    }
    wf::Vec3 camPos() { return h.object("Camera")->transform().position(); }

    wf::test::SceneHarness h;
    CameraFollow* cam = nullptr;
    wf::Transform* target = nullptr;
};

TEST_F(CameraFollowTest, FindsThePlayerAndThenFollowsWithDamping) {
    h.frames(1);  // start finds the target; the first frame already follows
    ASSERT_EQ(cam->target.get(), h.object("Target"));
    // Moved to the origin after the start, so the next frame's step is measured from zero.
    h.object("Camera")->transform().setPosition({0, 0, 0});
    // MinLeft acts as the upper limit on x and MaxRight as the lower one, so 100 and -100 leave
    // the camera free.
    cam->MinLeft = 100;
    cam->MaxRight = -100;
    cam->distanceToTarget = -10;
    cam->heightOffset = -2;
    target->setPosition({6, 3, 4});
    h.frames(1);
    // The default damping of 3 times a frame of 1/60 second moves the camera 0.05 of the way. From
    // the origin, x becomes 6 * 0.05 = 0.3. The height offset is subtracted, so y heads for 3 + 2
    // and reaches 0.25.
    float k = 3.0f / 60.0f;
    wf::Vec3 p = camPos();
    EXPECT_NEAR(p.x, 6 * k, 1e-5f);
    EXPECT_NEAR(p.y, (3 + 2) * k, 1e-5f);
    EXPECT_FLOAT_EQ(p.z, -10) << "without FollowZAxis the distance is an absolute z";
    cam->FollowZAxis = true;
    h.frames(1);
    // Now the goal is relative to the target: 4 - 10 = -6. From -10 that is 4 away, and 0.05 of it
    // brings z to -9.8.
    EXPECT_NEAR(camPos().z, -10 + (4 - 10 + 10) * k, 1e-4f);
}

TEST_F(CameraFollowTest, StartPutsTheCameraOnItsTargetGivenOrFound) {
    for (bool given : {true, false}) {
        SCOPED_TRACE(given ? "given" : "found by the Player tag");
        wf::test::SceneHarness fresh;
        fresh.addScene("Given", [given](wf::Scene& s) {
            auto& t = s.createObject("T");
            t.transform().setPosition({4, 2, 1});
            if (!given) t.setTag("Player");
            auto& cam = s.createObject("Camera");
            cam.transform().setPosition({-30, 20, 40});
            auto* c = cam.addComponent<CameraFollow>();
            if (given) c->target = &t;
            c->heightOffset = -3;
            c->distanceToTarget = -8;
            c->DampX = c->DampY = c->DampZ = 0;  // hold still after the start
            c->MinLeft = 100;
            c->MaxRight = -100;
        });
        ASSERT_TRUE(fresh.load("Given"));
        fresh.frames(1);
        // With no damping left to move it, the position comes from the start alone: x is the
        // target's 4, y is 2 + 3 = 5, and z is the distance itself, not 1 - 8.
        wf::Vec3 p = fresh.object("Camera")->transform().position();
        EXPECT_FLOAT_EQ(p.x, 4);
        EXPECT_FLOAT_EQ(p.y, 5);
        EXPECT_FLOAT_EQ(p.z, -8);
    }
}

// With limits 0 and 5 crossed, the result is 5 wherever the target is, because the lower limit
// decides last.
TEST_F(CameraFollowTest, XStaysWithinTheBoundsAndTheLowerBoundWins) {
    struct Case {
        float minLeft, maxRight, targetX, expected;
    } cases[] = {
        {10, -10, 5, 5}, {10, -10, 20, 10}, {10, -10, -20, -10},
        {0, 5, 3, 5},    {0, 5, -3, 5},     {0, 5, 30, 5},  // lower bound above the upper
        {0, 0, 7, 0},    {0, 0, -7, 0},
    };
    cam->DampX = 1000;  // reach the target's x in one frame
    h.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minLeft << " " << c.maxRight << " " << c.targetX);
        cam->MinLeft = c.minLeft;
        cam->MaxRight = c.maxRight;
        target->setPosition({c.targetX, 1, 0});
        h.frames(1);
        EXPECT_FLOAT_EQ(camPos().x, c.expected);
    }
}

TEST_F(CameraFollowTest, WithoutAnAreaVolumeTheAreaFlagIsForcedOffEveryFrame) {
    cam->MinLeft = 10;
    cam->MaxRight = -10;
    cam->AreaColliderViewOffset = 50;  // would push x far right if the flag were honoured
    cam->DampX = 1000;
    for (int i = 0; i < 3; ++i) {
        // Raised again in each round, since clearing it once at the start would otherwise be
        // enough to pass.
        cam->UseWaveAreaCollider = true;
        h.frames(1);
        EXPECT_FALSE(cam->UseWaveAreaCollider);
        EXPECT_FLOAT_EQ(camPos().x, 2);
    }
}

TEST_F(CameraFollowTest, TheAreaVolumeGivesTheLowerBoundOnlyWhileItsFlagIsOn) {
    auto& area = h.engine().scene().createObject("Area");
    area.transform().setPosition({-4, 0, 0});
    auto* box = area.addComponent<wf::BoxCollider>();
    box->setTrigger(true);
    cam->CurrentAreaCollider = box;
    cam->MinLeft = 10;
    cam->MaxRight = -10;
    cam->AreaColliderViewOffset = 1;
    cam->DampX = 1000;
    target->setPosition({-8, 1, 0});
    // With the flag on, the lower limit is the volume's x plus the offset, -4 + 1 = -3, which
    // stops the camera short of the target at -8. With it off, MaxRight's -10 applies and the
    // camera reaches -8.
    struct Case {
        bool flag;
        float expected;
    } cases[] = {{true, -3}, {false, -8}};
    for (const Case& c : cases) {
        cam->UseWaveAreaCollider = c.flag;
        h.frames(1);
        EXPECT_FLOAT_EQ(camPos().x, c.expected) << c.flag;
        EXPECT_EQ(cam->UseWaveAreaCollider, c.flag);
    }
}

}  // namespace
