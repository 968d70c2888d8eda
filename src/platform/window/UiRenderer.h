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
class RoundImage;
class Scene;
class Text;

// Draws the UI canvases of some scenes over the world: images (filled as configured, tinted by
// their button's look), round images, texts, pulses and tweened scales and fades.
class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, FontCache& fonts);

    void render(const std::vector<Scene*>& scenes, const Viewport& viewport,
                const UiPointerState& pointer);

    // The tint a button's image shows now: unusable, pressed (held while over it), hovered or
    // normal, in that order of precedence.
    static Color buttonTint(const Button& button, const UiPointerState& pointer);
    // Each text the last render drew: its rectangle and the size of its lettering, in output
    // pixels, so that a check can tell a text that spills out of its box.
    struct DrawnText {
        const Text* text = nullptr;
        float x = 0, y = 0, width = 0, height = 0;
        int inkWidth = 0, inkHeight = 0;
        float inkX = 0, inkY = 0;  // where the letters went, top left
    };
    const std::vector<DrawnText>& drawnTexts() const { return texts_; }

private:
    void drawImage(const Image& image, Color color, const UiRect& rect, const CanvasMapping& m);
    void drawRound(const RoundImage& image, const UiRect& rect, const CanvasMapping& m,
                   float turnDegrees);
    void drawText(const Text& text, const UiRect& rect, float scale, const CanvasMapping& m);
    void fillRadial(float x, float y, float w, float h, float amount, int origin, Color color);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::vector<DrawnText> texts_;
};

}  // namespace wf
