/*
 * Draws shaded triangles into a 32-bit image, one row span at a time, with a depth key per pixel
 * deciding what is in front. resize() or attach() picks the image and fits the buffers, and
 * clear() must come before drawing, because neither of them resets depths already held.
 * fillTriangle() turns depth and brightness into planes over the screen and steps them along each
 * span, recording the current mark beside opaque pixels while marks are kept. outline() runs after
 * the triangles, since it reads the finished depths and marks to find the edges to darken.
 */
#include "platform/window/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace wf {
namespace {

// Rounds to the nearest whole number: 127.6 becomes 128. Clamping first keeps the result at 255 or
// below, so it cannot spill into the next channel when shifted.
inline std::uint32_t channel(float v) {
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// An attribute's plane over the screen: value = base + dx * x + dy * y.
struct Plane {
    float base, dx, dy;
    float at(float x, float y) const { return base + dx * x + dy * y; }
};

// Solves for the slopes from the differences along two sides. With a at (0,0), b at (4,0), c at
// (0,4) and values 0, 1, 0, area2 is 16, dx is 1 * 4 / 16 = 0.25 and dy is 0. area2 must be signed
// and not zero; its sign cancels out, so either winding gives the same plane.
Plane planeOf(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, float area2,
              float RasterVertex::*field) {
    float da1 = b.*field - a.*field, da2 = c.*field - a.*field;
    float dx = (da1 * (c.y - a.y) - da2 * (b.y - a.y)) / area2;
    float dy = (da2 * (b.x - a.x) - da1 * (c.x - a.x)) / area2;
    return {a.*field - dx * a.x - dy * a.y, dx, dy};
}

// x where the edge p->q crosses the horizontal line y (p.y != q.y).
inline float edgeX(const RasterVertex& p, const RasterVertex& q, float y) {
    return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y);
}

}  // namespace

std::uint32_t Rasterizer::pack(Color c) {
    return 0xff000000u | channel(c.r * 255.0f) << 16 | channel(c.g * 255.0f) << 8 |
           channel(c.b * 255.0f);
}

void Rasterizer::resize(int width, int height) {
    width_ = pitch_ = std::max(width, 0);
    height_ = std::max(height, 0);
    own_.assign(static_cast<size_t>(width_) * height_, 0xff000000u);
    // Taken after assign(), which may move the storage.
    pixels_ = own_.data();
    fitDepth();
}

// A null image is allowed: clear(), fillTriangle() and outline() then do nothing, while the sizes,
// depths and marks stay readable.
void Rasterizer::attach(std::uint32_t* pixels, int pitch, int width, int height) {
    own_.clear();
    pixels_ = pixels;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pitch_ = std::max(pitch, width_);
    fitDepth();
}

void Rasterizer::fitDepth() {
    depth_.resize(static_cast<size_t>(width_) * height_);  // cleared by clear()
    // Same size (a texture attached each frame): clear() forgets the old marks.
    if (marking_ && marks_.size() != depth_.size()) marks_.assign(depth_.size(), 0);
    // An empty rectangle makes outline() return at once until something marked is drawn.
    markX0_ = markX1_ = markY0_ = markY1_ = 0;
}

void Rasterizer::keepMarks(bool keep) {
    // Asking for the current state again leaves the marks alone; a real change starts from none.
    if (keep == marking_) return;
    marking_ = keep;
    if (keep)
        marks_.assign(static_cast<size_t>(width_) * height_, 0);
    else
        marks_.clear();
    markX0_ = markX1_ = markY0_ = markY1_ = 0;
}

std::uint8_t Rasterizer::markAt(int x, int y) const {
    if (!marking_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return marks_[static_cast<size_t>(y) * width_ + x];
}

void Rasterizer::forgetMarks() {
    if (marking_) std::memset(marks_.data(), 0, marks_.size());
    markX0_ = markX1_ = markY0_ = markY1_ = 0;
}

void Rasterizer::clear(Color top, Color bottom) {
    if (!pixels_ || depth_.empty()) return;
    for (int y = 0; y < height_; ++y) {
        // Runs from 0 on the first row to 1 on the last: in 5 rows, row 2 gets 0.5. A single row
        // takes the top colour, which avoids dividing by zero.
        float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0.0f;
        std::uint32_t c = pack({top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                top.b + (bottom.b - top.b) * t, 1});
        std::fill_n(pixels_ + static_cast<size_t>(y) * pitch_, width_, c);
    }
    std::memset(depth_.data(), 0, depth_.size() * sizeof(float));
    forgetMarks();
}

void Rasterizer::clear(Color color) {
    if (!pixels_ || depth_.empty()) return;
    const std::uint32_t c = pack(color);
    for (int y = 0; y < height_; ++y)
        std::fill_n(pixels_ + static_cast<size_t>(y) * pitch_, width_, c);
    std::memset(depth_.data(), 0, depth_.size() * sizeof(float));
    forgetMarks();
}

void Rasterizer::fillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              Color color) {
    // Twice the signed area. Only its size is tested, so triangles of both windings are drawn.
    float area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Written as a negated comparison so that NaN corners are turned away along with slivers.
    if (!(std::fabs(area2) > 1e-6f) || color.a <= 0.0f || !pixels_) return;
    const Plane depth = planeOf(a, b, c, area2, &RasterVertex::depth);
    const Plane shade = planeOf(a, b, c, area2, &RasterVertex::shade);

    // Sort by y: top, middle, bottom.
    const RasterVertex* v[3] = {&a, &b, &c};
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    if (v[2]->y < v[1]->y) std::swap(v[1], v[2]);
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    const RasterVertex &top = *v[0], &mid = *v[1], &bottom = *v[2];

    const bool opaque = color.a >= 1.0f;
    const float alpha = std::clamp(color.a, 0.0f, 1.0f);
    // Flat faces (boxes, planes) have one shade: one packed colour, and the inner loop is only
    // the depth test. Curved ones blend the shade in 16.16 fixed point.
    const bool flat = std::fabs(shade.dx) < 1e-5f && std::fabs(shade.dy) < 1e-5f;
    const std::uint32_t r8 = channel(color.r * 255.0f), g8 = channel(color.g * 255.0f),
                        b8 = channel(color.b * 255.0f);
    const std::uint32_t flatColor =
        pack({color.r * std::clamp(a.shade, 0.0f, 1.0f), color.g * std::clamp(a.shade, 0.0f, 1.0f),
              color.b * std::clamp(a.shade, 0.0f, 1.0f), 1});
    // The change of shade per pixel in 16.16 fixed point: 0.25 becomes 16384.
    const auto shadeStep = static_cast<std::int32_t>(shade.dx * 65536.0f);

    // Picks the rows whose centres lie from top.y up to but not including bottom.y. With top.y 2.5
    // and bottom.y 5.5 these are rows 2 to 4, and a triangle starting at 5.5 begins with row 5, so
    // a shared edge is neither drawn twice nor left open. Columns follow the same rule below.
    int yBegin = std::max(0, static_cast<int>(std::ceil(top.y - 0.5f)));
    int yEnd = std::min(height_, static_cast<int>(std::ceil(bottom.y - 0.5f)));
    for (int y = yBegin; y < yEnd; ++y) {
        float yc = static_cast<float>(y) + 0.5f;
        // yc lies in [top.y, bottom.y), so neither edge used here is horizontal.
        float xLong = edgeX(top, bottom, yc);
        // The long edge spans all rows; the other side changes edge at the middle corner. Which of
        // the two is on the left depends on the triangle, hence the min and max.
        float xShort = yc < mid.y ? edgeX(top, mid, yc) : edgeX(mid, bottom, yc);
        float xl = std::min(xLong, xShort), xr = std::max(xLong, xShort);
        int xBegin = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
        int xEnd = std::min(width_, static_cast<int>(std::ceil(xr - 0.5f)));
        if (xBegin >= xEnd) continue;
        float x0 = static_cast<float>(xBegin) + 0.5f;
        // Evaluated at the centre of the first pixel kept after clipping, then advanced by
        // depth.dx for each pixel.
        float z = depth.at(x0, yc);
        std::uint32_t* px = pixels_ + static_cast<size_t>(y) * pitch_;
        float* zb = depth_.data() + static_cast<size_t>(y) * width_;
        // Translucent triangles get no marks, just as they write no depth.
        std::uint8_t* mk =
            marking_ && opaque ? marks_.data() + static_cast<size_t>(y) * width_ : nullptr;
        // Grown by the whole span before the depth test, so the rectangle may be larger than the
        // marks that end up visible, but never too small. Mark 0 needs no room in it.
        if (mk && mark_ != 0) {
            if (markX1_ <= markX0_) {
                markX0_ = xBegin, markX1_ = xEnd, markY0_ = y, markY1_ = y + 1;
            } else {
                markX0_ = std::min(markX0_, xBegin), markX1_ = std::max(markX1_, xEnd);
                markY0_ = std::min(markY0_, y), markY1_ = std::max(markY1_, y + 1);
            }
        }
        if (opaque && flat) {
            if (mk) {
                // The test is strict: at equal keys the pixel drawn first stays.
                for (int x = xBegin; x < xEnd; ++x, z += depth.dx)
                    if (z > zb[x]) {
                        zb[x] = z;
                        px[x] = flatColor;
                        mk[x] = mark_;
                    }
                continue;
            }
            for (int x = xBegin; x < xEnd; ++x, z += depth.dx)
                if (z > zb[x]) {
                    zb[x] = z;
                    px[x] = flatColor;
                }
            continue;
        }
        auto s = static_cast<std::int32_t>(shade.at(x0, yc) * 65536.0f);
        for (int x = xBegin; x < xEnd; ++x, z += depth.dx, s += shadeStep) {
            if (z <= zb[x]) continue;
            // Clamped at every pixel because the stepped shade can drift past its ends. A shade of
            // 0.5 gives k = 128, which turns a channel of 200 into 100.
            auto k = static_cast<std::uint32_t>(std::clamp(s, 0, 65536) >> 8);  // 0..256
            std::uint32_t src =
                0xff000000u | ((r8 * k) >> 8) << 16 | ((g8 * k) >> 8) << 8 | ((b8 * k) >> 8);
            if (opaque) {
                zb[x] = z;
                px[x] = src;
                if (mk) mk[x] = mark_;
                continue;
            }
            // Blends over what is there and leaves depth and mark alone. With alpha 0.25, a source
            // of 200 over 100 gives 50 + 75 = 125.
            std::uint32_t dst = px[x];
            auto mix = [&](int shift) {
                float sv = static_cast<float>((src >> shift) & 0xff);
                float dv = static_cast<float>((dst >> shift) & 0xff);
                return channel(sv * alpha + dv * (1.0f - alpha)) << shift;
            };
            px[x] = 0xff000000u | mix(16) | mix(8) | mix(0);
        }
    }
}

// Collects the pixels to darken as flags first and blends them in one pass at the end, so a pixel
// reached from several edges is darkened once.
void Rasterizer::outline(Color ink, float strength, int width, float crease) {
    if (!marking_ || !pixels_ || markX1_ <= markX0_ || width <= 0) return;
    // The marked rectangle, widened by the line width because lines fall outside the marked thing,
    // then cut to the image.
    const int x0 = std::max(0, markX0_ - width), x1 = std::min(width_, markX1_ + width);
    const int y0 = std::max(0, markY0_ - width), y1 = std::min(height_, markY1_ + width);
    const int w = x1 - x0;
    inked_.assign(static_cast<size_t>(w) * (y1 - y0), 0);
    auto index = [&](int x, int y) { return static_cast<size_t>(y) * width_ + x; };
    // From the nearer side of an edge, up to `width` pixels into the farther one: each pixel
    // there that is behind the edge and is not the marked thing itself.
    auto inkFrom = [&](int x, int y, int dx, int dy) {
        size_t edge = index(x, y);
        std::uint8_t m = marks_[edge];
        float z = depth_[edge];
        for (int k = 1; k <= width; ++k) {
            int qx = x + dx * k, qy = y + dy * k;
            if (qx < x0 || qx >= x1 || qy < y0 || qy >= y1) return;
            size_t q = index(qx, qy);
            // Ends the line instead of skipping the pixel, so ink does not reappear beyond
            // something nearer or beyond another part of the same thing.
            if (marks_[q] == m || depth_[q] >= z) return;
            inked_[static_cast<size_t>(qy - y0) * w + (qx - x0)] = 1;
        }
    };
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = marks_.data() + index(0, y);
        const std::uint8_t* below = y + 1 < y1 ? row + width_ : nullptr;
        for (int x = x0; x < x1; ++x) {
            std::uint8_t a = row[x];
            // Looking only right and down visits each pair of neighbours once. Both directions are
            // tried, but inkFrom() stops at its first step unless its own side is strictly nearer,
            // so at most one side gets ink.
            if (x + 1 < x1 && row[x + 1] != a) {
                if (a != 0) inkFrom(x, y, 1, 0);
                if (row[x + 1] != 0) inkFrom(x + 1, y, -1, 0);
            }
            if (below && below[x] != a) {
                if (a != 0) inkFrom(x, y, 0, 1);
                if (below[x] != 0) inkFrom(x, y + 1, 0, -1);
            }
        }
    }
    // Creases: inside one marked thing, a part standing well before another (an arm before the
    // chest) gets a line of one pixel on the farther side.
    if (crease > 0) {
        auto fold = [&](size_t p, size_t q, int qx, int qy) {
            // With crease 0.1, a key of 0.5 beside 0.4 passes, as 0.5 > 0.44, and the pixel at 0.4
            // is inked. The callers try both orders, since either pixel may be the nearer one.
            if (depth_[p] > depth_[q] * (1 + crease))
                inked_[static_cast<size_t>(qy - y0) * w + (qx - x0)] = 1;
        };
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                size_t p = index(x, y);
                std::uint8_t a = marks_[p];
                if (a == 0) continue;
                if (x + 1 < x1 && marks_[p + 1] == a) {
                    fold(p, p + 1, x + 1, y);
                    fold(p + 1, p, x, y);
                }
                if (y + 1 < y1 && marks_[p + width_] == a) {
                    fold(p, p + width_, x, y + 1);
                    fold(p + width_, p, x, y);
                }
            }
    }
    // The share of the old colour that stays. With strength 0.75 and black ink, a channel of 200
    // becomes 50. The ink is scaled once here, so each pixel needs only one multiply and add per
    // channel.
    const float keep = 1.0f - std::clamp(strength, 0.0f, 1.0f);
    const float r = ink.r * 255.0f * (1 - keep), g = ink.g * 255.0f * (1 - keep),
                b = ink.b * 255.0f * (1 - keep);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* px = pixels_ + static_cast<size_t>(y) * pitch_;
        const std::uint8_t* flags = inked_.data() + static_cast<size_t>(y - y0) * w;
        for (int x = x0; x < x1; ++x) {
            if (!flags[x - x0]) continue;
            std::uint32_t p = px[x];
            px[x] = 0xff000000u | channel(static_cast<float>((p >> 16) & 0xff) * keep + r) << 16 |
                    channel(static_cast<float>((p >> 8) & 0xff) * keep + g) << 8 |
                    channel(static_cast<float>(p & 0xff) * keep + b);
        }
    }
}

}  // namespace wf
