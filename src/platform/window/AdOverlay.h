#pragma once
#include <SDL.h>

#include <functional>

#include "platform/adsdk/AdDisplay.h"
#include "platform/engine/Engine.h"
#include "platform/window/FontCache.h"
#include "platform/window/Viewport.h"

namespace wf {

class SceneRenderer;

// Shows what the ad networks put on the screen (adsdk::AdDisplay) over the game: the banners
// at the top, and a full-screen advert with its countdown and a close button. While a
// full-screen advert is up it takes every click and key: closing it before the countdown ends
// skips the video. Attaches the display for its lifetime, so the networks wait for the player
// instead of ending adverts by their settings. Drawn after the scene (add it after the
// WindowSystem and after adsdk::AdScreen, which counts the advert down and holds the game's
// time under it).
class AdOverlay : public EngineSystem {
public:
    AdOverlay(SDL_Renderer* renderer, SceneRenderer& scene);
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void draw() override;
    // One window event, before the game sees it; true when the overlay took it. Mouse
    // positions are in window coordinates, `pixelRatio` output pixels per coordinate.
    bool handle(const SDL_Event& event, float pixelRatio = 1);

    // What the player's close does: by default the advert closes at once; a recorded play
    // closes it at the next frame instead, as its replay will.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Where the close button was last drawn, in output pixels (empty with no advert up).
    SDL_Rect closeButton() const { return close_; }
    // Where a banner goes in the game's area, in output pixels: sized on the 1280 x 720
    // reference screen, along the top edge at the left or in the middle.
    static SDL_Rect bannerRect(const adsdk::AdDisplay::Banner& banner, const Viewport& v);

private:
    void closeAdvert();
    void drawBanners(const Viewport& v);
    void drawFullScreen(const Viewport& v);
    void text(const std::string& s, int size, int cx, int cy, SDL_Color color);

    SDL_Renderer* renderer_;
    SceneRenderer& scene_;
    FontCache fonts_;
    SDL_Rect close_{0, 0, 0, 0};
    bool pressed_ = false;  // the button went down on the close button
    std::function<void()> closeHandler_;
};

}  // namespace wf
