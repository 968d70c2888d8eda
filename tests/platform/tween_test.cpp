/*
 * Runs scale and alpha tweens on a live engine and checks their values over game time.
 * Tween::scale and Tween::fadeAlpha return a handle that tells whether the tween is running and
 * can cancel it, while engine.runSeconds moves it on. The tests cover pausing, replacing,
 * cancelling and the loss of the object, and they share a fixture whose panel starts at a scale of
 * 0.2.
 */
#include "platform/ui/Tween.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/setup/PlatformTypes.h"
#include "platform/ui/Image.h"
#include "support/LogMatchers.h"

using wf::test::HasLine;

namespace wf {
namespace {

struct TweenFixture : ::testing::Test {
    Engine engine;
    GameObject* panel = nullptr;
    void SetUp() override {
        registerPlatformTypes();
        panel = &engine.scene().createObject("Panel");
        panel->transform().setLocalScale({0.2f, 0.2f, 0.2f});
    }
    float scale() const { return panel->transform().localScale().x; }
};

TEST_F(TweenFixture, ScaleGoesLinearlyToItsTargetInTheGivenTime) {
    auto h = Tween::scale(*panel, Vec3::one(), 0.5f);
    EXPECT_TRUE(h.running());
    engine.runSeconds(0.25f);
    // Half of the 0.5 s has passed: 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(scale(), 0.6f, 0.02f);
    engine.runSeconds(0.25f);
    // Compared exactly: the tween must end on the target itself, not on a sum of steps close to
    // it.
    EXPECT_EQ(panel->transform().localScale(), Vec3::one());
    EXPECT_FALSE(h.running());
    engine.runSeconds(0.5f);
    EXPECT_EQ(panel->transform().localScale(), Vec3::one());
}

TEST_F(TweenFixture, ATimeScaleOfZeroFreezesItAndOneResumesIt) {
    Tween::scale(*panel, Vec3::one(), 0.5f);
    engine.runSeconds(0.25f);
    float midway = scale();
    engine.time().timeScale = 0;
    engine.runSeconds(2);
    EXPECT_FLOAT_EQ(scale(), midway);
    engine.time().timeScale = 1;
    // 0.25 s of the tween were left; the rest is slack.
    engine.runSeconds(0.3f);
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(TweenFixture, CancelLeavesTheValueWhereItWas) {
    auto h = Tween::scale(*panel, Vec3::one(), 0.5f);
    engine.runSeconds(0.25f);
    h.cancel();
    float at = scale();
    engine.runSeconds(1);
    EXPECT_FLOAT_EQ(scale(), at);
    EXPECT_FALSE(h.running());
}

TEST_F(TweenFixture, ANewScaleReplacesTheOneUnderWay) {
    auto first = Tween::scale(*panel, {5, 5, 5}, 1);
    engine.runSeconds(0.1f);
    auto second = Tween::scale(*panel, Vec3::zero(), 0.2f);
    EXPECT_FALSE(first.running());
    // Long enough for both tweens to end. Had the first gone on to its full second, the scale
    // would finish at 5, not 0.
    engine.runSeconds(2);
    EXPECT_EQ(panel->transform().localScale(), Vec3::zero());
}

TEST_F(TweenFixture, ZeroSecondsSetsAtOnceAndAnInactiveObjectIsSetAtOnceWithAWarning) {
    Tween::scale(*panel, {2, 2, 2}, 0);
    // Read without running a frame, so the value was set inside the call.
    EXPECT_FLOAT_EQ(scale(), 2);
    panel->setActive(false);
    LogCapture log;
    auto h = Tween::scale(*panel, {3, 3, 3}, 1);
    EXPECT_FALSE(h.running());
    EXPECT_FLOAT_EQ(scale(), 3);
    EXPECT_THAT(log, HasLine("Tween: 'Panel' is inactive; scale set at once"));
}

TEST_F(TweenFixture, ATweenEndsWithItsObject) {
    auto h = Tween::scale(*panel, Vec3::one(), 1);
    engine.runSeconds(0.2f);
    engine.scene().destroy(*panel);
    engine.runSeconds(1);  // must not touch the freed object
    EXPECT_FALSE(h.running());
    // The handle outlives its object, and cancelling it then must do no harm.
    h.cancel();
}

TEST_F(TweenFixture, FadeWaitsForItsDelayThenFadesTheAlpha) {
    auto* black = engine.scene().createObject("BlackBg").addComponent<Image>();
    black->color = Color::black();
    Tween::fadeAlpha(*black, 0, 2, 0.5f);
    engine.runSeconds(0.5f);
    EXPECT_FLOAT_EQ(black->color.a, 1) << "still waiting";
    engine.runSeconds(1);
    // 1.5 s have passed, 0.5 s of them waiting, so the fade is 1 s into its 2 s.
    EXPECT_NEAR(black->color.a, 0.5f, 0.02f);
    EXPECT_EQ(black->color.r, 0) << "only the alpha changes";
    engine.runSeconds(1.05f);
    EXPECT_FLOAT_EQ(black->color.a, 0);
}

// A new scale replaces the old one on the same object, but fades belong to their Image, so two on
// one object do not replace each other or the scale.
TEST_F(TweenFixture, FadesOfTwoImagesOnOneObjectRunSideBySide) {
    auto* a = panel->addComponent<Image>();
    auto* b = panel->addComponent<Image>();
    auto fa = Tween::fadeAlpha(*a, 0, 1);
    auto fb = Tween::fadeAlpha(*b, 0.5f, 1);
    auto scaleTween = Tween::scale(*panel, Vec3::one(), 1);
    EXPECT_TRUE(fa.running() && fb.running() && scaleTween.running());
    engine.runSeconds(1.05f);
    EXPECT_FLOAT_EQ(a->color.a, 0);
    EXPECT_FLOAT_EQ(b->color.a, 0.5f);
    EXPECT_FLOAT_EQ(scale(), 1);
}

}  // namespace
}  // namespace wf
