#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Object.h"
#include "platform/window/UiLayout.h"
#include "platform/window/Viewport.h"

union SDL_Event;

namespace wf {

class Button;
class Canvas;
class Component;
class Engine;
class PointerHandler;

// Turns the window's events into the engine's input and the player's clicks:
// - keys go to Input by their engine names (arrows and A/D drive "Horizontal", Space is
//   "Jump", ...); F11 or Alt+Enter asks for fullscreen;
// - the left mouse button presses the UI button it went down and came up on, and drives the
//   on-screen control (a PointerHandler) it went down on until it is let go;
// - Escape presses the scene's pause button when it has one (see pauseButton()), unless a
//   usable button is bound to Escape: then the input step presses that one.
class WindowInput {
public:
    struct Options {
        // Objects whose button Escape presses, tried first and matched whole (any case); after
        // them, any object whose name contains "pause".
        std::vector<std::string> pauseButtonNames;
    };
    // What the window should do after an event.
    enum class Action { None, Quit, ToggleFullscreen };

    explicit WindowInput(Engine& engine);
    WindowInput(Engine& engine, Options options);

    // One SDL event. `viewport` is where the game is drawn, `outputHeight` the output's height
    // in pixels and `pixelRatio` output pixels per window coordinate (above 1 on dense screens).
    Action handle(const SDL_Event& event, const Viewport& viewport, int outputHeight,
                  float pixelRatio = 1);
    // Looks again at what lies under a resting pointer: the UI may have moved. Once a frame.
    void refresh(const Viewport& viewport);
    UiPointerState pointerState() const;
    // When set, a click (or Escape's pause button) is handed here instead of pressed at once: a
    // recorded run presses it through its script, as a replay will.
    void setClickHandler(std::function<void(Button&)> click) { click_ = std::move(click); }

    // The usable button Escape presses: on an active object of the active scene (then of the
    // objects kept across loads) named as in the options, else whose name contains "pause", in
    // that order of preference and hierarchy order; null when there is none.
    Button* pauseButton() const;
    // Whether a usable button is bound to the Escape key (then the input step presses it).
    bool escapeBound() const;

private:
    void pointerDown(const Viewport& viewport);
    void pointerUp(const Viewport& viewport);
    void releaseControl(const Viewport& viewport);
    Vec2 canvasPoint(const Viewport& viewport) const;

    Engine& engine_;
    Options options_;
    std::function<void(Button&)> click_;
    Vec2 pointer_{};  // output pixels, origin top left
    bool pointerSeen_ = false;
    Ref<Button> hovered_;
    Ref<Button> pressed_;
    Ref<Component> control_;  // the on-screen control being dragged
    PointerHandler* controlHandler_ = nullptr;
    Ref<Canvas> controlCanvas_;
};

}  // namespace wf
