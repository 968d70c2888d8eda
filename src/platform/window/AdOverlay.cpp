/*
 * Draws the adverts held by the process-wide AdDisplay over the scene and turns the player's input
 * into a close request. Each draw() reads the viewport afresh, paints the banners, then the
 * full-screen advert on top, and records in close_ where its button landed. handle() tests clicks
 * against that recorded rectangle, so a button can be hit only once it has been drawn. Both sides
 * share pressed_, which tints the button and remembers where the click began.
 */
#include "platform/window/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/adsdk/AdDisplay.h"
#include "platform/window/SceneRenderer.h"

namespace wf {
namespace {

adsdk::AdDisplay& display() {
    return adsdk::AdDisplay::global();
}

void fill(SDL_Renderer* r, SDL_Rect rect, SDL_Color c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &rect);
}

// The right and bottom edges count as outside, so the zeroed close_ contains no point.
bool inside(const SDL_Rect& r, int x, int y) {
    return r.w > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace

AdOverlay::AdOverlay(SDL_Renderer* renderer, SceneRenderer& scene)
    : renderer_(renderer), scene_(scene), fonts_(renderer) {
    display().setAttached(true);
}

AdOverlay::~AdOverlay() {
    // What is still on the screen goes with the window, unreported.
    display().clear();
}

// Centres the text on (cx, cy). SDL keeps colour and alpha modulation on the texture, so both are
// set before each copy.
void AdOverlay::text(const std::string& s, int size, int cx, int cy, SDL_Color color) {
    FontCache::Image img = fonts_.text(s, size, 0, FontCache::Align::Center);
    if (!img.texture) return;
    SDL_SetTextureColorMod(img.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(img.texture, color.a);
    SDL_Rect dst{cx - img.width / 2, cy - img.height / 2, img.width, img.height};
    SDL_RenderCopy(renderer_, img.texture, nullptr, &dst);
}

// Scales by height alone: in a 1920 x 1080 area the factor is 1.5, so a 320 x 50 banner becomes
// 480 x 75 and, when centred, starts 720 pixels from the left.
SDL_Rect AdOverlay::bannerRect(const adsdk::AdDisplay::Banner& b, const Viewport& v) {
    float scale = v.height / 720.0f;
    int w = static_cast<int>(std::lround(b.width * scale));
    int h = static_cast<int>(std::lround(b.height * scale));
    int x = b.position == adsdk::AdDisplay::BannerPosition::TopLeft ? v.x : v.x + (v.width - w) / 2;
    return {x, v.y, w, h};
}

void AdOverlay::drawBanners(const Viewport& v) {
    for (const adsdk::AdDisplay::Banner& b : display().banners()) {
        SDL_Rect r = bannerRect(b, v);
        int x = r.x, w = r.w, h = r.h;
        fill(renderer_, r, {250, 230, 120, 255});
        SDL_Rect edge{x, v.y + h - std::max(1, h / 16), w, std::max(1, h / 16)};
        fill(renderer_, edge, {120, 90, 20, 255});
        // A third of the height keeps the line inside the standard 320-wide banner.
        text(b.text, std::max(8, h / 3), x + w / 2, v.y + h / 2, {60, 40, 10, 255});
    }
}

void AdOverlay::drawFullScreen(const Viewport& v) {
    const adsdk::AdDisplay::FullScreen* ad = display().current();
    if (!ad) {
        close_ = {0, 0, 0, 0};
        return;
    }
    fill(renderer_, {v.x, v.y, v.width, v.height}, {24, 28, 48, 250});
    int h = v.height;
    SDL_Color white{255, 255, 255, 255};
    SDL_Color dim{190, 200, 230, 255};
    text(ad->title, h / 12, v.x + v.width / 2, v.y + h * 2 / 5, white);
    text(ad->network, h / 30, v.x + v.width / 2, v.y + h / 2, dim);
    // Rounded up, so 0.2 s left still reads as 1 and the closing message waits until nothing
    // remains.
    int left = static_cast<int>(std::ceil(display().remaining()));
    std::string count = left > 0 ? "Ends in " + std::to_string(left) + " s - closing now skips it"
                                 : "Watched to the end - close to continue";
    text(count, h / 24, v.x + v.width / 2, v.y + h * 3 / 5,
         left > 0 ? dim : SDL_Color{140, 230, 140, 255});
    // The progress of the video along the bottom.
    float done = ad->seconds > 0 ? 1.0f - display().remaining() / ad->seconds : 1.0f;
    // With 12 of 30 seconds left, done is 0.6 and the bar covers about three fifths of the width;
    // an advert without a length shows a full bar.
    fill(renderer_, {v.x, v.y + h - h / 60, static_cast<int>(v.width * done), h / 60},
         {140, 230, 140, 255});
    int size = h / 11;
    close_ = {v.x + v.width - size - h / 40, v.y + h / 40, size, size};
    fill(renderer_, close_, pressed_ ? SDL_Color{150, 60, 60, 255} : SDL_Color{200, 70, 70, 255});
    text("X", size * 3 / 5, close_.x + size / 2, close_.y + size / 2, white);
}

void AdOverlay::draw() {
    Viewport v = scene_.viewport();
    if (v.width <= 0 || v.height <= 0) return;
    // Without blending, SDL would ignore the alpha of the filled rectangles.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawBanners(v);
    drawFullScreen(v);
    fonts_.endFrame();
}

// A set handler replaces the direct close, so the advert then stays up until something else closes
// it.
void AdOverlay::closeAdvert() {
    if (closeHandler_)
        closeHandler_();
    else
        display().close();
}

bool AdOverlay::handle(const SDL_Event& e, float pixelRatio) {
    if (!display().showing()) {
        // Drops a press begun on an advert that has since gone.
        pressed_ = false;
        return false;
    }
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            // Events come in window coordinates but close_ is in output pixels: at a ratio of 2, x
            // 600 becomes 1200.
            int x = static_cast<int>(e.button.x * pixelRatio);
            int y = static_cast<int>(e.button.y * pixelRatio);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                pressed_ = inside(close_, x, y);
            } else {
                // Press and release must both land on the button, so sliding off it cancels the
                // close.
                if (pressed_ && inside(close_, x, y)) closeAdvert();
                pressed_ = false;
            }
            return true;
        }
        case SDL_KEYDOWN:
            // Key repeats are swallowed without closing, so one held Escape closes one advert.
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) closeAdvert();
            return true;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_TEXTINPUT:
            return true;
        default:
            // Key releases, quitting, resizing and the like still reach the game and window:
            // a key held when the advert came up must not stay held.
            return false;
    }
}

}  // namespace wf
