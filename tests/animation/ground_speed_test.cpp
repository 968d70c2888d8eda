/*
 * Moves a cat by hand between engine frames and checks the pace that GroundSpeed reports and
 * writes to the Animator's float Speed. The fixture gives the controller that one parameter, puts
 * both components on the same object and runs a frame before a test starts. Tests set the position
 * first and run the frame after it, so each frame sees the step just made.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/AnimationTypes.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/GroundSpeed.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

using namespace wf;

namespace {

struct GroundSpeedTest : ::testing::Test {
    void SetUp() override {
        registerAnimationTypes();
        installAnimation(engine);
        std::string error;
        auto controller = AnimatorController::fromJson(
            Json::parse(R"({"parameters": [{"name": "Speed", "type": "float"}],
                            "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}]}]})"),
            "Fixture", error);
        ASSERT_TRUE(controller) << error;
        cat = &engine.scene().createObject("Cat");
        anim = cat->addComponent<Animator>();
        anim->setController(controller);
        pace = cat->addComponent<GroundSpeed>();
        engine.frame();
    }
    // Moves the cat by `step` before each of `frames` frames.
    void walk(Vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            cat->transform().setPosition(cat->transform().position() + step);
            engine.frame();
        }
    }

    Engine engine;
    GameObject* cat = nullptr;
    Animator* anim = nullptr;
    GroundSpeed* pace = nullptr;
};

TEST_F(GroundSpeedTest, TellsTheAnimatorThePaceOverTheGround) {
    const float dt = 1.0f / 60;
    struct Case {
        const char* what;
        Vec3 step;  // a frame
        float speed;
    };
    // The expected speed is the step's length over the ground times 60 frames: {0.03, 0, 0.04} is
    // 0.05 long, so 3 units a second. Height does not count, and a whole unit in one frame, 60 a
    // second, must read as 0.
    const Case cases[] = {
        {"standing", {0, 0, 0}, 0},
        {"walking forward", {0, 0, 2 * dt}, 2},
        {"across and forward", {0.03f, 0, 0.04f}, 3},
        {"climbing only", {0, 0.05f, 0}, 0},
        {"put a long way off every frame", {0, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The speed is smoothed over frames, so the previous case's pace has to die away first.
        walk({}, 60);  // from a stand
        walk(c.step, 60);
        EXPECT_NEAR(anim->getFloat("Speed"), c.speed, 0.01f);
        EXPECT_NEAR(pace->speed(), c.speed, 0.01f);
    }
}

TEST_F(GroundSpeedTest, OneUnevenFrameDoesNotMakeAStride) {
    walk({0, 0, 0.1f}, 1);  // 6 units a second, for a single frame
    EXPECT_LT(anim->getFloat("Speed"), 1.5f);
    walk({}, 30);
    EXPECT_LT(anim->getFloat("Speed"), 0.05f);
}

TEST_F(GroundSpeedTest, WokenSomewhereElseStartsStill) {
    walk({0, 0, 0.03f}, 30);
    ASSERT_GT(anim->getFloat("Speed"), 1.5f);
    cat->setActive(false);
    engine.frame();
    // This move would be 12 units a second in one frame. The exact 0 below shows that neither it
    // nor the earlier pace of 0.03 x 60 = 1.8 survives the sleep.
    cat->transform().setPosition(cat->transform().position() + Vec3{0.2f, 0, 0});
    cat->setActive(true);
    engine.frame();
    engine.frame();
    EXPECT_EQ(anim->getFloat("Speed"), 0);
}

}  // namespace
