#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// An axis-aligned rectangle in canvas pixels, origin at the bottom left.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    friend bool operator==(const UiRect& a, const UiRect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

// Where a UI element sits inside its parent's rectangle. The anchors are fractions of the
// parent's rectangle; sizeDelta is the size beyond the anchored span, and anchoredPosition the
// offset of the pivot from the anchors' pivot point, both in canvas pixels.
class RectTransform : public Component {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    // The rectangle in canvas pixels, scales not applied. Any time.
    UiRect rect() const;
    // The rectangle as drawn: the local scales of this element and of every element above it,
    // each about its own pivot. Any time.
    UiRect drawnRect() const;
    // The parent's rectangle: the parent element's, or the canvas' reference area.
    UiRect parentRect() const;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

private:
    const RectTransform* parentElement() const;
};

}  // namespace wf
