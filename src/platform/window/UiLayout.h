#pragma once
#include <functional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/Viewport.h"

namespace wf {

class Button;
class Canvas;
class Component;
class GameObject;
class PointerHandler;
class Scene;

// A canvas' reference area placed in the viewport: scaled to fit and centred.
struct CanvasMapping {
    float scale = 1;
    float left = 0, top = 0;  // output pixels of the reference area's top left corner
    float referenceHeight = 720;

    static CanvasMapping fit(Vec2 referenceResolution, const Viewport& viewport);
    // Canvas pixels (origin bottom left) to output pixels (origin top left), and back.
    Vec2 toScreen(Vec2 canvas) const;
    Vec2 toCanvas(Vec2 screen) const;
    // The rectangle's top left corner and size on screen.
    void toScreen(const UiRect& r, float& x, float& y, float& w, float& h) const;
};

// Which button the pointer is over and which one it holds down, for the buttons' looks.
struct UiPointerState {
    const Button* hovered = nullptr;
    const Button* pressed = nullptr;
};

// What the pointer found under it.
struct UiHit {
    GameObject* element = nullptr;      // the topmost element that catches the pointer
    Button* button = nullptr;           // the button it belongs to, if any
    PointerHandler* handler = nullptr;  // or the on-screen control it belongs to
    Component* handlerComponent = nullptr;
    Canvas* canvas = nullptr;
    Vec2 canvasPosition{};
};

// The UI as the window sees it: which canvases and elements are drawn, in what order, where, and
// which element a point lands on. Shared by drawing and clicking so the two never disagree.
class UiLayout {
public:
    // The root canvases on active objects, bottom first: by sorting order, then scene order
    // (the active scene's before the objects kept across loads), then hierarchy order.
    static std::vector<Canvas*> canvases(const std::vector<Scene*>& scenes);
    // Every active element under the canvas (its own object included), parents before children
    // and siblings in order: the drawing order.
    static void forEachElement(Canvas& canvas, const std::function<void(RectTransform&)>& fn);
    // The rectangle as drawn: the element's and its parents' local scales and running pulse
    // animations, each about its own pivot.
    static UiRect drawnRect(const RectTransform& element);
    // The topmost element under the output pixel `screen` that catches the pointer (an Image that
    // is a raycast target, or a button's own rectangle); none when the point is outside the
    // viewport or lands on nothing.
    static UiHit hitTest(const std::vector<Scene*>& scenes, const Viewport& viewport, Vec2 screen);
};

}  // namespace wf
