#include "platform/window/Rasterizer.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(Rasterizer, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // A quad split along its diagonal, drawn half see-through over black: a pixel covered twice
    // would come out brighter, a gap would stay black. Corners off the pixel grid on purpose.
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
    };
    const Case cases[] = {
        {"on the grid", 2, 2, 12, 9},
        {"off the grid", 2.3f, 1.7f, 11.6f, 9.2f},
        {"thin", 3.1f, 4.4f, 13.9f, 5.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rasterizer r;
        r.resize(16, 12);
        r.clear(Color::black());
        RasterVertex a{c.x0, c.y0, 1, 1}, b{c.x1, c.y0, 1, 1}, d{c.x1, c.y1, 1, 1},
            e{c.x0, c.y1, 1, 1};
        const Color half{1, 1, 1, 0.5f};
        r.fillTriangle(a, b, d, half);
        r.fillTriangle(a, d, e, half);
        int covered = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                float cx = x + 0.5f, cy = y + 0.5f;
                bool inside = cx >= c.x0 && cx < c.x1 && cy >= c.y0 && cy < c.y1;
                int v = r.pixel(x, y) & 0xff;
                EXPECT_EQ(v, inside ? 128 : 0) << x << "," << y;
                covered += inside;
            }
        EXPECT_GT(covered, 0);
    }
}

TEST(Rasterizer, NearerKeyWinsWhateverTheOrder) {
    Rasterizer r;
    r.resize(8, 8);
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        r.clear(Color::black());
        auto quad = [&](float depth, Color color) {
            RasterVertex a{0, 0, depth, 1}, b{8, 0, depth, 1}, c{8, 8, depth, 1}, d{0, 8, depth, 1};
            r.fillTriangle(a, b, c, color);
            r.fillTriangle(a, c, d, color);
        };
        if (nearFirst) quad(0.5f, Color::red());
        quad(0.1f, Color::green());
        if (!nearFirst) quad(0.5f, Color::red());
        EXPECT_EQ(r.pixel(4, 4), 0xffff0000u);
    }
}

}  // namespace
}  // namespace wf
