// The arcade car and the follow cameras.
#include "PhysicsFixture.h"
#include "platform/input/Input.h"
#include "platform/kits/ArcadeCar.h"
#include "platform/kits/CarFollowCamera.h"
#include "platform/kits/FollowCamera.h"
#include "platform/ui/Button.h"

namespace wf::test {
namespace {

using Log = std::vector<std::string>;

// A car at rest above a wide ground, with its on-screen controls wired up and its contacts
// recorded with tags. The pointers refer to objects held by the engine's scene, so they must not
// be used after a scene change.
class CarTest : public PhysicsTest {
protected:
    CarTest() {
        box(object("Ground", {0, -0.5f, 0}), {200, 1, 200});
        // The box is 1 m high, so its underside starts 5 cm above the ground. Tests that drive let
        // the car settle for ten steps first.
        car = &object("Car", {0, 0.55f, 0});
        car->setTag("Player");
        box(*car, {2, 1, 4});
        car->addComponent<Rigidbody>()->setMass(800);
        drive = car->addComponent<ArcadeCar>();
        canvas = &object("VehicleControls", {0, 0, 0});
        drive->controlCanvas = canvas;
        // The accelerator of the driving controls, bound as a scene file would bind it.
        accelerator = object("Accelerate", {0, 0, 0}, canvas).addComponent<Button>();
        OpBinding press;
        press.target = drive;
        // The operation is found by its name, so renaming it on the car breaks this binding at run
        // time and not at compile time.
        press.op = "setThrottle";
        press.arg = 1.0f;
        accelerator->onClick.push_back(press);
        record(*car, true);
    }
    GameObject* car = nullptr;
    GameObject* canvas = nullptr;
    ArcadeCar* drive = nullptr;
    Button* accelerator = nullptr;
};

// The car drives into the destination trigger ahead of it, whichever control moves it.
class CarInputTest : public CarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CarInputTest, DrivesIntoATriggerAhead) {
    GameObject& destination = object("Destination", {0, 1.2f, 25});  // clear of the ground
    destination.setTag("Destination");
    box(destination, {6, 2, 2}, true);
    record(destination, true);
    fixedSteps(10);  // settle on the ground
    // Settling on solid ground must report nothing, otherwise the driving loop below would end at
    // once.
    ASSERT_EQ(takeLog(), Log{});

    if (GetParam())
        engine.service<wf::Input>().setVirtualAxis("Vertical", 1);
    else
        ASSERT_TRUE(accelerator->press());
    // Stops at the first report and gives up after 300 frames. Both sides must be told within the
    // same frame, or the log compared next would hold one line only.
    for (int i = 0; i < 300 && log.empty(); ++i) engine.frame();
    EXPECT_EQ(takeLog(),
              (Log{"Car enter Destination#Destination", "Destination enter Car#Player"}));
    EXPECT_GT(drive->speed(), 5);
    EXPECT_LE(drive->speed(), drive->maxSpeed + 1e-3f);
    EXPECT_NEAR(car->transform().position().x, 0, 0.05f) << "straight ahead";
    EXPECT_NEAR(car->transform().up().y, 1, 1e-4f) << "upright";
}

INSTANTIATE_TEST_SUITE_P(Controls, CarInputTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "VirtualAxis" : "OnScreenControls";
});

TEST_F(CarTest, SteersTowardsTheSideItIsToldAndReversesItsSteeringBackwards) {
    fixedSteps(10);
    // Throttle first, then steering. The input is set once and stays in force over the steps that
    // follow.
    drive->setDriveInput(1, 1);
    fixedSteps(100);
    EXPECT_GT(car->transform().position().x, 1) << "right is +x";
    Vec3 f = car->transform().forward();
    EXPECT_GT(f.x, 0.3f);

    // Standing still, steering alone does not turn the car.
    drive->setDriveInput(0, 0);
    // Eight seconds without throttle bring the car to rest before its heading is sampled; leftover
    // speed would let the steering turn it.
    fixedSteps(400);
    Quat before = car->transform().rotation();
    drive->setDriveInput(0, 1);
    fixedSteps(20);
    EXPECT_LT(Quat::angle(before, car->transform().rotation()), 0.5f);
}

TEST_F(CarTest, ShowsItsDrivingControlsWhileEnabled) {
    EXPECT_TRUE(canvas->activeSelf());
    // No frame runs in this test, so the canvas has to follow the enabled state at once. The
    // button sits under the canvas and becomes unusable along with it.
    drive->setEnabled(false);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(accelerator->usable());
    drive->setEnabled(true);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(accelerator->usable());
}

// Both cameras end up framing their target from where they are meant to be, and a disabled one
// leaves the camera alone.
TEST_F(PhysicsTest, FollowCamerasSettleOnTheirTarget) {
    GameObject& cat = object("Cat", {10, 0, 10});
    cat.setTag("Player");
    cat.transform().setEulerAngles({0, 90, 0});  // facing +x
    GameObject& camera = object("Main Camera", {0, 10, 0});
    // Gets no target, so it has to find the cat by the Player tag, whereas the car camera is given
    // its target directly.
    auto* onFoot = camera.addComponent<FollowCamera>();
    onFoot->offset = {0, 3, -6};
    auto* carCam = camera.addComponent<CarFollowCamera>();
    carCam->target = &cat;
    carCam->distance = 5;
    carCam->height = 2;
    // Both cameras sit on one object and would fight over its transform, so only one is enabled at
    // a time.
    carCam->setEnabled(false);

    engine.runFrames(240);
    Vec3 p = camera.transform().position();
    // The offset is applied in world axes: (10, 0, 10) + (0, 3, -6) = (10, 3, 4), although the cat
    // faces +x.
    EXPECT_NEAR(Vec3::distance(p, {10, 3, 4}), 0, 1e-2f) << "found the target by its tag";
    Vec3 toCat = (Vec3{10, 1, 10} - p).normalized();
    EXPECT_GT(Vec3::dot(camera.transform().forward(), toCat), 0.999f);

    onFoot->setEnabled(false);
    carCam->setEnabled(true);
    engine.runFrames(600);
    p = camera.transform().position();
    // Here the heading counts: 5 m behind a cat facing +x is x = 5, at height 2.
    EXPECT_NEAR(Vec3::distance(p, {5, 2, 10}), 0, 5e-2f) << "behind the heading";

    carCam->setEnabled(false);
    cat.transform().setPosition({50, 0, 50});
    engine.runFrames(10);
    EXPECT_EQ(camera.transform().position(), p);
    // Works at once and even while disabled: 50 - 5 = 45 on x, with no frame in between.
    carCam->snap();
    EXPECT_NEAR(Vec3::distance(camera.transform().position(), {45, 2, 50}), 0, 1e-3f);
}

}  // namespace
}  // namespace wf::test
