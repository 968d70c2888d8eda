#pragma once
#include "platform/base/Math.h"

namespace wf {

// A UI element that follows the pointer itself rather than taking clicks (a touch-style joystick,
// a drag area). Derive a component from it next to the element's RectTransform; the window then
// sends it the presses that land on the element (or on a child without a handler of its own)
// and the moves and the release that follow. Positions are canvas pixels, origin bottom left.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void pointerDown(Vec2 /*canvasPosition*/) {}
    virtual void pointerDrag(Vec2 /*canvasPosition*/) {}
    virtual void pointerUp(Vec2 /*canvasPosition*/) {}
};

}  // namespace wf
