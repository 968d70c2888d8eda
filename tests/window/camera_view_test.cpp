#include <gtest/gtest.h>

#include "platform/window/CameraView.h"

namespace wf {
namespace {

// Culling may only drop what cannot show: a ball that reaches into the picture, however little,
// is kept; one wholly behind, beyond or beside it is dropped.
TEST(CameraView, MayShowKeepsEveryBallThatReachesThePicture) {
    // Looking down +z from the origin, 60 degrees high, 16:9. At z = 10 the picture is
    // 10.26 units to each side and 5.77 up and down.
    CameraView view({}, {}, 60, 160, 90);
    CameraView flat({}, {}, 60, 160, 90);
    flat.setOrthographic(5);  // 8.89 to each side, 5 up and down
    struct Case {
        const char* what;
        const CameraView& view;
        Vec3 centre;
        float radius;
        bool shown;
    };
    const Case cases[] = {
        {"ahead", view, {0, 0, 10}, 1, true},
        {"behind", view, {0, 0, -5}, 1, false},
        {"round the eye, across the near plane", view, {0, 0, 0}, 1, true},
        {"beyond the far plane", view, {0, 0, 1010}, 5, false},
        {"reaching back over the far plane", view, {0, 0, 1003}, 5, true},
        {"centre just off the right edge", view, {11.2f, 0, 10}, 1, true},
        {"off the right edge", view, {13.3f, 0, 10}, 1, false},
        {"off the left edge", view, {-13.3f, 0, 10}, 1, false},
        {"centre just over the top", view, {0, 6.3f, 10}, 1, true},
        {"over the top", view, {0, 8.8f, 10}, 1, false},
        {"under the bottom", view, {0, -8.8f, 10}, 1, false},
        {"orthographic, ahead", flat, {8, 4, 10}, 0.5f, true},
        {"orthographic, beside", flat, {9.6f, 0, 10}, 0.5f, false},
        {"orthographic, over", flat, {0, 5.4f, 10}, 0.5f, true},
        {"orthographic, well over", flat, {0, 5.6f, 10}, 0.5f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.view.mayShow(c.centre, c.radius), c.shown) << c.what;
}

}  // namespace
}  // namespace wf
