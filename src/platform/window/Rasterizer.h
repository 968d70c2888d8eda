#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace wf {

// A corner of a triangle on screen: pixel position, a depth key that is above 0, larger for
// nearer points and linear across the screen, and a brightness (0..1) that scales the colour.
struct RasterVertex {
    float x = 0, y = 0;
    float depth = 0;
    float shade = 1;
};

// Fills triangles into an ARGB8888 image with a depth buffer, so that the world draws right
// whatever order its shapes come in. Pixels whose centres lie inside a triangle are covered;
// triangles sharing an edge cover each pixel along it exactly once.
class Rasterizer {
public:
    // Draws into an image of its own of that size.
    void resize(int width, int height);
    // Draws into someone else's image (a locked texture) of `pitch` pixels a row, until the next
    // resize or attach. The depths stay the rasterizer's own.
    void attach(std::uint32_t* pixels, int pitch, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // Fills the image with `color` and forgets all depths.
    void clear(Color color);
    // The same with a colour that runs from `top` on the first row to `bottom` on the last.
    void clear(Color top, Color bottom);
    // An opaque colour is depth-tested and written; a translucent one (alpha < 1) is blended over
    // what is nearer-tested but leaves the depths as they are (draw those last, far to near).
    void fillTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      Color color);

    // Outlines. While marks are kept, every opaque pixel written takes the current mark (0 for
    // the plain world), so that outline() can tell where a marked thing's edge lies.
    void keepMarks(bool keep);
    void setMark(std::uint8_t mark) { mark_ = mark; }
    std::uint8_t markAt(int x, int y) const;
    // Darkens toward `ink` by `strength` the pixels just outside each marked thing: every pixel
    // within `width` pixels across or up and down from a nearer pixel with another mark above 0.
    // The line lies on whatever is behind the edge, so a marked thing keeps its own pixels.
    // With `crease` above 0, a pixel next to one of its own mark whose depth key is more than
    // (1 + crease) times its own is darkened too: the folds where a part stands before another.
    void outline(Color ink, float strength, int width, float crease = 0);

    const std::uint32_t* pixels() const { return pixels_; }
    int pitch() const { return pitch_; }
    std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * pitch_ + x]; }

    static std::uint32_t pack(Color c);

private:
    void fitDepth();
    void forgetMarks();

    int width_ = 0, height_ = 0, pitch_ = 0;
    std::uint32_t* pixels_ = nullptr;
    std::vector<std::uint32_t> own_;
    // Larger is nearer and every key drawn is above 0, so a cleared buffer is all zero bytes.
    std::vector<float> depth_;
    bool marking_ = false;
    std::vector<std::uint8_t> marks_;  // one a pixel while marking
    std::uint8_t mark_ = 0;
    // The rows and columns marked pixels may lie in since the last clear.
    int markX0_ = 0, markX1_ = 0, markY0_ = 0, markY1_ = 0;
    std::vector<std::uint8_t> inked_;  // scratch for outline()
};

}  // namespace wf
