/*
 * Draws the enabled images, round images and texts of each canvas through SDL, as filled
 * rectangles, fans of triangles and lettering from the font cache. The walk in render takes
 * canvases and elements in the order UiLayout gives them, and that order decides what covers what.
 * Each element's rectangle stays in canvas units until the draw methods map it to output pixels
 * with their canvas's CanvasMapping. The blend mode set at the start of render serves all the
 * untextured shapes, and the list of drawn texts is emptied there and refilled by drawText.
 */
#include "platform/window/UiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RoundImage.h"
#include "platform/ui/Text.h"
#include "platform/window/FontCache.h"

namespace wf {
namespace {

// Clamped first, because converting a float outside Uint8's range is undefined. Adding a half
// makes the cast round to nearest: 0.5 gives 128, and 1.0 gives 255.5, cut to 255.
Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_Color sdl(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Alpha multiplies like the colours, so a white tint changes nothing and a tint with alpha 0 hides
// the image.
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Turns a negative size into the same area with a positive one: x 100 and width -40 become x 60
// and width 40. Without this the draw methods would skip such a rectangle as empty.
UiRect normalised(UiRect r) {
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    return r;
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer), fonts_(fonts) {}

Color UiRenderer::buttonTint(const Button& button, const UiPointerState& pointer) {
    if (!button.usable()) return button.disabledColor;
    bool over = pointer.hovered == &button;
    // Holding the button is not enough: once the pointer slides off, the normal colour returns,
    // which matches the click being cancelled there.
    if (pointer.pressed == &button && over) return button.pressedColor;
    if (over) return button.highlightedColor;
    return button.normalColor;
}

void UiRenderer::render(const std::vector<Scene*>& scenes, const Viewport& viewport,
                        const UiPointerState& pointer) {
    // SDL's default for untextured drawing is no blending, which would paint translucent colours
    // as solid ones.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    texts_.clear();
    for (Canvas* canvas : UiLayout::canvases(scenes)) {
        // Worked out per canvas, since each one has its own reference resolution.
        CanvasMapping m = CanvasMapping::fit(canvas->referenceResolution, viewport);
        UiLayout::forEachElement(*canvas, [&](RectTransform& rt) {
            GameObject& o = rt.gameObject();
            UiRect laid = rt.rect();
            UiRect drawn = UiLayout::drawnRect(rt);
            // The three checks are independent: an object carrying several of these components
            // gets them all, with its text on top.
            if (auto* image = o.getComponent<Image>(); image && image->enabled()) {
                Color c = image->color;
                if (auto* button = o.getComponent<Button>(); button && button->enabled())
                    c = times(c, buttonTint(*button, pointer));
                drawImage(*image, c, normalised(drawn), m);
            }
            // Only round images receive the object's turn; plain images and texts are drawn
            // upright.
            if (auto* round = o.getComponent<RoundImage>(); round && round->enabled())
                drawRound(*round, normalised(drawn), m, rt.transform().localEulerAngles().z);
            if (auto* text = o.getComponent<Text>(); text && text->enabled()) {
                // Lettering follows the ratio of drawn to laid-out height: laid out at 40 and
                // drawn at 60 gives 1.5. A zero layout height would divide by zero, so it counts
                // as unscaled, and the absolute value keeps a flipped element's text visible.
                float scale = laid.height != 0 ? std::fabs(drawn.height / laid.height) : 1.0f;
                drawText(*text, normalised(drawn), scale, m);
            }
        });
    }
}

void UiRenderer::drawImage(const Image& image, Color color, const UiRect& rect,
                           const CanvasMapping& m) {
    // A full image takes the plain rectangle at the end whatever its fill method; a partial one is
    // either handed to fillRadial or shortened along one axis.
    float fill = image.fillAmount();
    if (color.a <= 0 || fill <= 0 || rect.width <= 0 || rect.height <= 0) return;
    float x, y, w, h;
    m.toScreen(rect, x, y, w, h);
    if (fill < 1.0f && image.fillMethod == FillMethod::Radial) {
        fillRadial(x, y, w, h, fill, image.fillOrigin, color);
        return;
    }
    if (fill < 1.0f && image.fillMethod == FillMethod::Horizontal) {
        // With a width of 200 and a fill of 0.25, 50 pixels remain; origin 1 also moves x by 150
        // so that the right edge stays put.
        float cut = w * fill;
        if (image.fillOrigin == 1) x += w - cut;  // grows from the right
        w = cut;
    } else if (fill < 1.0f) {
        // Any method other than Radial and Horizontal lands here. Screen y grows downwards, so
        // keeping the bottom edge still means moving y down by the part cut away.
        float cut = h * fill;
        if (image.fillOrigin != 1) y += h - cut;  // grows from the bottom
        h = cut;
    }
    SDL_Color c = sdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_FRect r{x, y, w, h};
    SDL_RenderFillRectF(renderer_, &r);
}

void UiRenderer::fillRadial(float x, float y, float w, float h, float amount, int origin,
                            Color color) {
    // A clockwise sweep from the top (origin 0), right (1), bottom (2) or left (3), cut by the
    // rectangle's edges: a fan of triangles from the centre to points along the boundary.
    const float cx = x + w * 0.5f, cy = y + h * 0.5f, hw = w * 0.5f, hh = h * 0.5f;
    // Each origin is a quarter turn further clockwise, so origin 2 starts at pi. Values outside 0
    // to 3 are clamped to the nearest.
    const float start = static_cast<float>(std::clamp(origin, 0, 3)) * kPi * 0.5f;
    const float sweep = amount * 2.0f * kPi;
    auto boundary = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);  // screen y grows downwards
        // The ray leaves the rectangle at whichever edge it meets first, hence the smaller
        // distance. Pointing right with half sizes 50 and 30, the vertical edge is 50 away, while
        // the near-zero dy yields 1e9 instead of a division by zero.
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        return SDL_FPoint{cx + dx * t, cy + dy * t};
    };
    std::vector<float> angles;
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) angles.push_back(start + sweep * i / kSteps);
    // The corners, so the fan follows the rectangle exactly.
    float corner = std::atan2(hw, hh);
    // Corner angles run clockwise from the top, pi/4 being the first one of a square. Each is also
    // tried a full turn later, because a sweep can pass the top: from 1.5 pi to 2.5 pi, that
    // corner is met as 2.25 pi.
    for (float c : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
        for (float turn : {0.0f, 2 * kPi})
            if (c + turn > start && c + turn < start + sweep) angles.push_back(c + turn);
    // The corners were appended after the even steps, and the loop below joins neighbouring
    // angles, so they must be in order.
    std::sort(angles.begin(), angles.end());

    SDL_Color c = sdl(color);
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(angles.size() * 3);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        vertices.push_back({{cx, cy}, c, {0, 0}});
        vertices.push_back({boundary(angles[i]), c, {0, 0}});
        vertices.push_back({boundary(angles[i + 1]), c, {0, 0}});
    }
    // With no index list, SDL takes every three vertices as one triangle; with no texture, the
    // zero texture coordinates have no effect.
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

void UiRenderer::drawRound(const RoundImage& image, const UiRect& rect, const CanvasMapping& m,
                           float turnDegrees) {
    const Color tint = image.color;
    if (tint.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
    float x, y, w, h;
    m.toScreen(rect, x, y, w, h);
    // A fan of thin triangles from the centre; each sector gets whole edges of its own, so the
    // borders between colours are straight.
    const float cx = x + w * 0.5f, cy = y + h * 0.5f, rx = w * 0.5f, ry = h * 0.5f;
    // An image without sectors counts as one, drawn in the plain tint; this also keeps the
    // divisions below away from zero.
    const size_t count = std::max<size_t>(1, image.sectors.size());
    // Around 96 edges are shared out: 8 sectors get 12 each, while 40 would get 2 and are raised
    // to 4 to stay curved.
    const int edges = std::max(4, static_cast<int>(96 / count));
    const float per = 2.0f * kPi / static_cast<float>(count);
    // Angles as on the canvas: anticlockwise from the right, y up; sector 0 centred at the top.
    const float first = kPi * 0.5f + turnDegrees * kPi / 180.0f + per * 0.5f;
    auto at = [&](float angle) {
        return SDL_FPoint{cx + rx * std::cos(angle), cy - ry * std::sin(angle)};
    };
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(count * static_cast<size_t>(edges) * 3);
    for (size_t i = 0; i < count; ++i) {
        Color c = image.sectors.empty() ? tint : times(image.sectors[i], tint);
        SDL_Color sc = sdl(c);
        // Clockwise from the sector's left border to its right one.
        float from = first - per * static_cast<float>(i);
        for (int e = 0; e < edges; ++e) {
            float a0 = from - per * static_cast<float>(e) / static_cast<float>(edges);
            // The last edge ends at the angle where the next sector starts, so the sectors meet
            // without a gap.
            float a1 = from - per * static_cast<float>(e + 1) / static_cast<float>(edges);
            vertices.push_back({{cx, cy}, sc, {0, 0}});
            vertices.push_back({at(a0), sc, {0, 0}});
            vertices.push_back({at(a1), sc, {0, 0}});
        }
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
}

void UiRenderer::drawText(const Text& text, const UiRect& rect, float scale,
                          const CanvasMapping& m) {
    if (text.text.empty() || text.color.a <= 0 || scale <= 0) return;
    float x, y, w, h;
    m.toScreen(rect, x, y, w, h);
    // The font size goes from canvas units to output pixels, then takes the element's own scale:
    // 24 at a mapping scale of 1.5 gives 36.
    int size = static_cast<int>(std::lround(text.fontSize * m.scale * scale));
    if (size < 2) return;
    // The alignment value counts row by row through a grid of three by three: 5 is column 2, row
    // 1, so middle right.
    int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    auto align = column == 0   ? FontCache::Align::Left
                 : column == 1 ? FontCache::Align::Center
                               : FontCache::Align::Right;
    // Wrap at the rectangle's width unless it is too narrow to hold a couple of letters.
    int wrap = w >= size * 2 ? static_cast<int>(w) : 0;
    FontCache::Image img = fonts_.text(text.text, size, wrap, align);
    if (!img.texture) return;
    // Lettering larger than the rectangle is not clipped: 140 pixels centred in 100 start 20 to
    // the left of it.
    float tx = column == 0 ? x : column == 1 ? x + (w - img.width) * 0.5f : x + w - img.width;
    float ty = row == 0 ? y : row == 1 ? y + (h - img.height) * 0.5f : y + h - img.height;
    // Reached only once there is a texture, so skipped texts are not listed. The entry keeps a
    // bare pointer to the Text and is of use only while that component lives.
    texts_.push_back({&text, x, y, w, h, img.width, img.height, std::round(tx), std::round(ty)});
    SDL_Color c = sdl(text.color);
    // Colour and alpha modulation stay on an SDL texture until changed, so they are set before
    // each copy.
    SDL_SetTextureColorMod(img.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(img.texture, c.a);
    // Whole pixel positions keep the glyphs sharp; a fractional one could be smeared by texture
    // filtering.
    SDL_FRect dst{std::round(tx), std::round(ty), static_cast<float>(img.width),
                  static_cast<float>(img.height)};
    SDL_RenderCopyF(renderer_, img.texture, nullptr, &dst);
}

}  // namespace wf
