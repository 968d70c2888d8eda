#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/window/UiLayout.h"
#include "platform/window/Viewport.h"

struct SDL_Renderer;

namespace wf {

class Button;
class FontCache;
class Image;
class Scene;
class Text;

// Draws the UI canvases of some scenes over the world: images (filled as configured, tinted by
// their button's look), texts, pulses and tweened scales and fades.
class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, FontCache& fonts);

    void render(const std::vector<Scene*>& scenes, const Viewport& viewport,
                const UiPointerState& pointer);

    // The tint a button's image shows now: unusable, pressed (held while over it), hovered or
    // normal, in that order of precedence.
    static Color buttonTint(const Button& button, const UiPointerState& pointer);

private:
    void drawImage(const Image& image, Color color, const UiRect& rect, const CanvasMapping& m);
    void drawText(const Text& text, const UiRect& rect, float scale, const CanvasMapping& m);
    void fillRadial(float x, float y, float w, float h, float amount, int origin, Color color);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
};

}  // namespace wf
