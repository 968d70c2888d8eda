/*
 * Works out where a UI element lies by walking up the transform hierarchy. rect() asks
 * parentRect() for the frame to anchor in, which calls rect() on the parent element, until a
 * canvas or the end of the element chain supplies the reference area. drawnRect() then applies the
 * local scales on top. Nothing is cached, so a changed anchor or parent shows in the next call.
 */
#include "platform/ui/RectTransform.h"

#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace wf {
namespace {

constexpr Vec2 kDefaultReference{1280, 720};

UiRect canvasArea(const Canvas* canvas) {
    Vec2 size = canvas ? canvas->referenceResolution : kDefaultReference;
    return {0, 0, size.x, size.y};
}

Vec2 pivotPoint(const UiRect& r, Vec2 pivot) {
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

}  // namespace

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
}

// Looks at the direct parent only: a plain object in between ends the chain, and parentRect() then
// falls back to the canvas area.
const RectTransform* RectTransform::parentElement() const {
    const Transform* p = transform().parent();
    return p ? p->gameObject().getComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::parentRect() const {
    if (const RectTransform* p = parentElement()) return p->rect();
    return canvasArea(gameObject().getComponentInParent<Canvas>());
}

UiRect RectTransform::rect() const {
    // The canvas' own element always covers the reference area.
    if (const Canvas* c = gameObject().getComponent<Canvas>()) return canvasArea(c);
    UiRect p = parentRect();
    // lo and hi are the anchored span. With both anchors and the pivot at 0.5 in a 1280x720
    // parent, the span shrinks to the point (640, 360), so a sizeDelta of 100x100 gives the
    // rectangle (590, 310, 100, 100). With anchors 0 and 1, a sizeDelta.x of -20 gives a width of
    // 1260.
    Vec2 lo{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    Vec2 hi{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    Vec2 size{hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
            lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {at.x - size.x * pivot.x, at.y - size.y * pivot.y, size.x, size.y};
}

UiRect RectTransform::drawnRect() const {
    // Every layout rectangle is in the same canvas frame, so the scales compose from the element
    // outwards, each about the pivot of the element that carries it.
    UiRect r = rect();
    for (const RectTransform* e = this; e; e = e->parentElement()) {
        Vec3 s = e->transform().localScale();
        Vec2 c = pivotPoint(e->rect(), e->pivot);
        // Scaling moves the corner away from the pivot as well as changing the size: x 590, width
        // 100 and pivot point 640 at scale 2 become x 540, width 200.
        r = {c.x + (r.x - c.x) * s.x, c.y + (r.y - c.y) * s.y, r.width * s.x, r.height * s.y};
    }
    return r;
}

}  // namespace wf
