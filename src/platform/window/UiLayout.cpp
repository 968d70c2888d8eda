/*
 * Works out which UI elements are shown, where they land on screen and which one a point hits.
 * canvases gives the drawing order of the root canvases and forEachElement that of the elements
 * inside one; hitTest uses both and keeps the last match, which is the one on top. Rectangles stay
 * in canvas pixels with y pointing up, and CanvasMapping converts between these and output pixels
 * with y pointing down. Nothing is cached, so each call reads the current state of the objects.
 */
#include "platform/window/UiLayout.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIAnimation.h"

namespace wf {
namespace {

void visit(GameObject& o, const std::function<void(RectTransform&)>& fn) {
    // An inactive or dying object hides its whole subtree, whereas one that merely lacks a
    // RectTransform is skipped and its children are still visited.
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (auto* rt = o.getComponent<RectTransform>()) fn(*rt);
    for (Transform* c : o.transform().children()) visit(c->gameObject(), fn);
}

bool catchesPointer(GameObject& o) {
    if (auto* image = o.getComponent<Image>(); image && image->enabled() && image->raycastTarget)
        return true;
    auto* button = o.getComponent<Button>();
    return button && button->enabled();
}

// Climbs from the element to the nearest ancestor, itself included, with an enabled Button or
// PointerHandler, so a click on a button's picture reaches the button. On one object the Button
// wins. If neither is found, the hit carries the element alone.
UiHit owner(GameObject& element) {
    UiHit hit;
    hit.element = &element;
    for (Transform* t = &element.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (auto* b = o.getComponent<Button>(); b && b->enabled()) {
            hit.button = b;
            return hit;
        }
        for (auto& c : o.components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) {
                hit.handler = h;
                hit.handlerComponent = c.get();
                return hit;
            }
    }
    return hit;
}

}  // namespace

CanvasMapping CanvasMapping::fit(Vec2 reference, const Viewport& vp) {
    CanvasMapping m;
    float rw = reference.x > 0 ? reference.x : 1280.0f;
    float rh = reference.y > 0 ? reference.y : 720.0f;
    // The smaller ratio makes the whole area fit. An 800 x 600 reference in a 1280 x 720 viewport
    // at the origin gets min(1.6, 1.2) = 1.2, so it is 960 wide with left = 160 and top = 0.
    m.scale = std::min(vp.width / rw, vp.height / rh);
    m.left = vp.x + (vp.width - rw * m.scale) * 0.5f;
    m.top = vp.y + (vp.height - rh * m.scale) * 0.5f;
    m.referenceHeight = rh;
    return m;
}

Vec2 CanvasMapping::toScreen(Vec2 c) const {
    return {left + c.x * scale, top + (referenceHeight - c.y) * scale};
}

Vec2 CanvasMapping::toCanvas(Vec2 s) const {
    return {(s.x - left) / scale, referenceHeight - (s.y - top) / scale};
}

void CanvasMapping::toScreen(const UiRect& r, float& x, float& y, float& w, float& h) const {
    // Canvas y grows upwards, so the top edge is yMax, not y.
    Vec2 topLeft = toScreen({r.x, r.yMax()});
    x = topLeft.x;
    y = topLeft.y;
    w = r.width * scale;
    h = r.height * scale;
}

std::vector<Canvas*> UiLayout::canvases(const std::vector<Scene*>& scenes) {
    std::vector<Canvas*> out;
    for (Scene* s : scenes) {
        if (!s) continue;
        // Depth-first from the roots, so that the hierarchy order decides among equals.
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy() || o.destroyRequested()) return;
            if (auto* c = o.getComponent<Canvas>(); c && c->enabled()) {
                out.push_back(c);
                return;  // a canvas inside a canvas is drawn as part of it
            }
            for (Transform* t : o.transform().children()) walk(t->gameObject());
        };
        for (GameObject* root : s->rootObjects()) walk(*root);
    }
    // The sort must be stable, or canvases with equal sortingOrder would lose the scene and
    // hierarchy order they were collected in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void UiLayout::forEachElement(Canvas& canvas, const std::function<void(RectTransform&)>& fn) {
    visit(canvas.gameObject(), fn);
}

UiRect UiLayout::drawnRect(const RectTransform& element) {
    UiRect r = element.rect();
    for (const Transform* t = &element.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        const auto* e = o.getComponent<RectTransform>();
        // A parent without a RectTransform ends the climb, so scales above it have no effect.
        if (!e) break;
        Vec3 s = t->localScale();
        if (const auto* pulse = o.getComponent<UIAnimation>()) {
            float k = pulse->currentScale();
            s.x *= k;
            s.y *= k;
        }
        UiRect own = e->rect();
        // Scaling about the pivot point c: a rectangle from 10 to 30 with its pivot at 0.5 has c =
        // 20, and a scale of 2 stretches it to 0 to 40. Going from child to parent applies the
        // inner scales first.
        Vec2 c{own.x + own.width * e->pivot.x, own.y + own.height * e->pivot.y};
        r = {c.x + (r.x - c.x) * s.x, c.y + (r.y - c.y) * s.y, r.width * s.x, r.height * s.y};
        if (o.getComponent<Canvas>()) break;
    }
    return r;
}

UiHit UiLayout::hitTest(const std::vector<Scene*>& scenes, const Viewport& viewport, Vec2 screen) {
    if (!viewport.contains(screen.x, screen.y)) return {};
    auto list = canvases(scenes);
    // Canvases come bottom first, so the search runs backwards to try the topmost one first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Canvas& canvas = **it;
        Vec2 p = CanvasMapping::fit(canvas.referenceResolution, viewport).toCanvas(screen);
        // The last element drawn under the point is the one on top.
        GameObject* top = nullptr;
        forEachElement(canvas, [&](RectTransform& rt) {
            if (!catchesPointer(rt.gameObject())) return;
            UiRect r = drawnRect(rt);
            // Negative scales flip a rectangle; normalise before testing.
            if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
            if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
            if (r.contains(p)) top = &rt.gameObject();
        });
        // The first canvas with a catching element ends the search, even if no button or handler
        // owns that element, so it shields the canvases below.
        if (top) {
            UiHit hit = owner(*top);
            hit.canvas = &canvas;
            hit.canvasPosition = p;
            return hit;
        }
    }
    return {};
}

}  // namespace wf
