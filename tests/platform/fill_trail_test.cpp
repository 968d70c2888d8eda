#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/ui/FillTrail.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace wf {
namespace {

// A bar drops from full to 0.6: the trail shows the lost part, holds, then catches up; healing
// takes it along at once.
TEST(FillTrail, HoldsThenCatchesUpWithTheFill) {
    Engine engine;
    Scene& s = engine.scene();
    auto* fill = s.createObject("Fill").addComponent<Image>();
    GameObject& t = s.createObject("Trail");
    auto* rect = t.addComponent<RectTransform>();
    auto* look = t.addComponent<Image>();
    auto* trail = t.addComponent<FillTrail>();
    trail->source = fill;
    trail->delay = 0.5f;
    trail->speed = 0.5f;
    auto run = [&](float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) engine.frame();
    };
    run(0.1f);
    EXPECT_FALSE(look->enabled()) << "nothing lost, nothing shown";

    fill->setFillAmount(0.6f);
    run(0.25f);
    EXPECT_TRUE(look->enabled());
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.6f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f) << "held during the delay";
    run(0.5f);
    EXPECT_NEAR(rect->anchorMax.x, 0.87f, 0.03f);  // a quarter second at half a bar per second
    run(1);
    EXPECT_FLOAT_EQ(trail->trail(), 0.6f);
    EXPECT_FALSE(look->enabled());

    fill->setFillAmount(0.9f);
    run(1.0f / 60);
    EXPECT_FLOAT_EQ(trail->trail(), 0.9f);
}

}  // namespace
}  // namespace wf
