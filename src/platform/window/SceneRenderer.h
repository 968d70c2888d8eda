#pragma once
#include <string>
#include <vector>

#include "platform/window/FontCache.h"
#include "platform/window/Rasterizer.h"
#include "platform/window/UiLayout.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/Viewport.h"
#include "platform/window/WorldRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace wf {

class Engine;
class Scene;

// Draws whole scenes into an SDL renderer: black bars around the 16:9 game area, the world as
// the scene's camera sees it, the floating labels, then the UI canvases on top. Every scene is
// drawn from its own objects; nothing here knows one scene from another.
class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // The engine's active scene and the objects it keeps across scene loads.
    static std::vector<Scene*> scenesOf(Engine& engine);

    // Draws over the renderer's whole output (not presented). Main thread.
    void render(const std::vector<Scene*>& scenes, const UiPointerState& pointer = {});
    // Where the last render put the game area.
    const Viewport& viewport() const { return viewport_; }
    // Where a render would put it now, from the renderer's current output size.
    Viewport currentViewport() const;
    FontCache& fonts() { return fonts_; }
    const UiRenderer& ui() const { return ui_; }
    // Where the last render wrote the floating labels (output pixels, top left corner and
    // size), in drawing order. Labels that would overprint one drawn before are lifted clear;
    // labels too small to read or over the screen's own texts are left out.
    struct PlacedLabel {
        std::string text;
        float x = 0, y = 0, width = 0, height = 0;
    };
    const std::vector<PlacedLabel>& placedLabels() const { return placed_; }

private:
    void drawWorld(const std::vector<Scene*>& scenes);
    void drawLabels();

    SDL_Renderer* renderer_;
    FontCache fonts_;
    WorldRenderer world_;
    UiRenderer ui_;
    Rasterizer raster_;
    SDL_Texture* worldTexture_ = nullptr;  // the rasterizer draws straight into it
    int textureWidth_ = 0, textureHeight_ = 0;
    int worldScale_ = 1;  // output pixels per world pixel
    Viewport viewport_;
    std::vector<PlacedLabel> placed_;
    std::vector<UiRenderer::DrawnText> hud_;  // the screen texts of the frame before
};

}  // namespace wf
