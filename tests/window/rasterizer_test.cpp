#include "platform/window/Rasterizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Outlines lie just outside a marked thing, on whatever is behind its edge, and nowhere else.
TEST(Rasterizer, OutlinesRingMarkedThingsOnWhatIsBehindThem) {
    struct Rect {
        int x0, y0, x1, y1;
        float depth;
        std::uint8_t mark;
        Color color;
    };
    const Color grey{0.5f, 0.5f, 0.5f, 1}, blue{0, 0, 1, 1};
    const std::uint32_t white = 0xffffffffu, black = 0xff000000u;
    struct Case {
        const char* what;
        std::vector<Rect> rects;  // in drawing order
        // Expected pixels along row 10, x = 0..23 ('.' background, 'k' ink, 'g' grey, 'b' blue).
        const char* row;
    };
    const Case cases[] = {
        {"alone on the background", {{6, 6, 14, 14, 0.5f, 1, grey}}, "....kkggggggggkk........"},
        {"a nearer plain shape over its right side",
         {{6, 6, 14, 14, 0.5f, 1, grey}, {11, 0, 24, 24, 0.8f, 0, blue}},
         "....kkgggggbbbbbbbbbbbbb"},
        {"a plain shape behind it takes the line",
         {{10, 0, 24, 24, 0.2f, 0, blue}, {6, 6, 14, 14, 0.5f, 1, grey}},
         "....kkggggggggkkbbbbbbbb"},
        {"a second figure before it",
         {{6, 6, 14, 14, 0.5f, 1, grey}, {12, 6, 20, 14, 0.8f, 2, blue}},
         "....kkggggkkbbbbbbbbkk.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rasterizer r;
        r.resize(24, 20);
        r.keepMarks(true);
        r.clear(Color::white());
        for (const Rect& q : c.rects) {
            r.setMark(q.mark);
            auto x0 = static_cast<float>(q.x0), x1 = static_cast<float>(q.x1);
            auto y0 = static_cast<float>(q.y0), y1 = static_cast<float>(q.y1);
            RasterVertex a{x0, y0, q.depth, 1}, b{x1, y0, q.depth, 1}, d{x1, y1, q.depth, 1},
                e{x0, y1, q.depth, 1};
            r.fillTriangle(a, b, d, q.color);
            r.fillTriangle(a, d, e, q.color);
        }
        r.setMark(0);
        r.outline(Color::black(), 1, 2);
        std::string row;
        for (int x = 0; x < 24; ++x) {
            std::uint32_t p = r.pixel(x, 10);
            row += p == white ? '.' : p == black ? 'k' : p == 0xff0000ffu ? 'b' : 'g';
        }
        EXPECT_EQ(row, c.row);
    }
}

// Within one marked thing only a part standing well before another gets a line, one pixel on the
// farther side.
TEST(Rasterizer, CreasesWhereAPartStandsWellBeforeAnother) {
    struct Case {
        const char* what;
        float nearDepth;  // the front part's key; the back one is at 0.5
        float crease;
        const char* row;  // row 10, x = 0..23 ('k' ink, 'g' back part, 'b' front part)
    };
    const Case cases[] = {
        {"well before", 0.52f, 0.02f, "....kkggggkbbbbbbbkk...."},
        {"creases off", 0.52f, 0, "....kkgggggbbbbbbbkk...."},
        {"barely before", 0.505f, 0.02f, "....kkgggggbbbbbbbkk...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rasterizer r;
        r.resize(24, 20);
        r.keepMarks(true);
        r.clear(Color::white());
        r.setMark(1);
        auto rect = [&](float x0, float x1, float depth, Color color) {
            RasterVertex a{x0, 6, depth, 1}, b{x1, 6, depth, 1}, d{x1, 14, depth, 1},
                e{x0, 14, depth, 1};
            r.fillTriangle(a, b, d, color);
            r.fillTriangle(a, d, e, color);
        };
        rect(6, 14, 0.5f, {0.5f, 0.5f, 0.5f, 1});
        rect(11, 18, c.nearDepth, {0, 0, 1, 1});
        r.outline(Color::black(), 1, 2, c.crease);
        std::string row;
        for (int x = 0; x < 24; ++x) {
            std::uint32_t p = r.pixel(x, 10);
            row += p == 0xffffffffu ? '.' : p == 0xff000000u ? 'k' : p == 0xff0000ffu ? 'b' : 'g';
        }
        EXPECT_EQ(row, c.row);
    }
}

TEST(Rasterizer, NoOutlineWithoutMarks) {
    Rasterizer r;
    r.resize(12, 12);
    r.clear(Color::white());
    r.setMark(1);  // asked for, but marks are not kept
    RasterVertex a{3, 3, 0.5f, 1}, b{9, 3, 0.5f, 1}, c{9, 9, 0.5f, 1};
    r.fillTriangle(a, b, c, Color::black());
    r.outline(Color::black(), 1, 2);
    EXPECT_EQ(r.pixel(10, 5), 0xffffffffu);
    EXPECT_EQ(r.markAt(8, 4), 0);
}

}  // namespace
}  // namespace wf
