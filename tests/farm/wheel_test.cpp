/*
 * Checks the prize wheel from its arithmetic up to whole spins. The first tests call the angle
 * functions and the easing curve directly. The last one runs the spin routine in a scene and
 * compares the resting angle, the stored bet and the text shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "farm/EasingCurve.h"
#include "farm/Spin.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

TEST(WheelAngles, SectorsGetWholeDegrees) {
    struct Case {
        int sectors;
        float perItem;
    };
    // The division drops the fraction: 360 / 7 is 51.43 and gives 51. No sectors gives 0.
    for (Case c : {Case{4, 90}, Case{6, 60}, Case{7, 51}, Case{8, 45}, Case{9, 40}, Case{11, 32},
                   Case{0, 0}}) {
        SCOPED_TRACE(c.sectors);
        EXPECT_EQ(Spin::anglePerItemFor(c.sectors), c.perItem);
    }
    EXPECT_EQ(Spin::finalAngle(32, 10, 3), 320 + 3 * 360);
}

TEST(WheelAngles, EasingCurveIsStraightBetweenKeysAndFlatBeyond) {
    // Evaluation needs the keys in time order, so the curve must sort them. At 0.25, halfway from
    // 0 to 0.5, the share is half of 0.8, which is 0.4.
    EasingCurve curve({{1, 1}, {0, 0}, {0.5f, 0.8f}});  // keys out of order
    struct Case {
        float t, share;
    };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.25f, 0.4f}, Case{0.5f, 0.8f}, Case{0.75f, 0.9f},
                   Case{1, 1}, Case{2, 1}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(curve.evaluate(c.t), c.share, 1e-5f);
    }
}

// A wheel of four prizes turned by hand-picked draws: sector 2 with two turns from 0, then
// sector 2 with one turn from where the first spin stopped.
TEST(WheelSpin, EndsOnTheSectorWithWholeTurnsAndStoresItsPrize) {
    wf::test::SceneHarness h;
    h.addScene("Wheel", [](wf::Scene& s) {
        auto& label = s.createObject("Result");
        label.addComponent<wf::Text>();
        auto& disc = s.createObject("Disc");
        auto* spin = disc.addComponent<Spin>();
        spin->prize = {100, 200, 300, 400};
        spin->prizes = label.getComponent<wf::Text>();
    });
    ASSERT_TRUE(h.load("Wheel"));
    h.frames(1);
    auto* spin = h.get<Spin>("Disc");
    ASSERT_EQ(spin->anglePerItem, 90);
    // fmod keeps the sign, so a negative remainder is lifted by 360 to land in the range from 0 up
    // to 360.
    auto angle = [&] {
        float z = std::fmod(h.object("Disc")->transform().localEulerAngles().z, 360.0f);
        return z < 0 ? z + 360 : z;
    };

    // The same sector the final angle is made for: 2 * 90 + 2 * 360 = 900 stops at 180, and
    // prize[2] is 300.
    spin->itemNumber = 2;
    spin->startRoutine(spin->SpinTheWheel(10, Spin::finalAngle(90, 2, 2)));  // 900 degrees
    ASSERT_TRUE(h.runUntil([&] { return !spin->spinning; }, 11));
    EXPECT_NEAR(angle(), 180, 0.01f);
    EXPECT_EQ(h.store().getInt("Bet"), 300);
    EXPECT_EQ(h.get<wf::Text>("Result")->text, "Bet: 300");
    EXPECT_TRUE(h.log().contains("Animation Curve is:0"));

    spin->prize[2] = 350;
    spin->startRoutine(spin->SpinTheWheel(4, Spin::finalAngle(90, 2, 1)));  // 540 from 180
    h.seconds(2);
    float half = angle();
    // Halfway is 180 + 180 = 360, which may read as just above 0 or just below 360, so the
    // distance to the nearer end is compared.
    EXPECT_LT(std::min(half, 360 - half), 3) << "half of a 360 degree turn from 180: " << half;
    ASSERT_TRUE(h.runUntil([&] { return !spin->spinning; }, 3));
    EXPECT_NEAR(angle(), 180, 0.01f);
    EXPECT_EQ(h.store().getInt("Bet"), 350) << "the last spin's prize";
}

}  // namespace
