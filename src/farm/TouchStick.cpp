/*
 * Converts a pointer position on the pad into two virtual axes and moves the knob to match.
 * Pressing and dragging lead through move to set, while letting go or being disabled leads through
 * release, which sends zeros once.
 */
#include "farm/TouchStick.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

void TouchStick::describe(wf::TypeBuilder<TouchStick>& t) {
    t.field("radius", &TouchStick::radius)
        .field("knob", &TouchStick::knob)
        .field("horizontalAxis", &TouchStick::horizontalAxis)
        .field("verticalAxis", &TouchStick::verticalAxis);
}

void TouchStick::move(wf::Vec2 p) {
    auto* pad = getComponent<wf::RectTransform>();
    if (!pad || radius <= 0) return;
    wf::Vec2 c = pad->rect().center();
    wf::Vec2 d{(p.x - c.x) / radius, (p.y - c.y) / radius};
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Limits the length, not each axis, so the direction is kept. With radius 80, a pointer 40 to
    // the right gives 0.5 and one 160 to the right gives 1.
    if (len > 1) d = {d.x / len, d.y / len};
    set(d);
}

void TouchStick::pointerUp(wf::Vec2) {
    release();
}

void TouchStick::onDisable() {
    release();
}

void TouchStick::release() {
    if (!held_) return;
    held_ = false;
    set({0, 0});
}

void TouchStick::set(wf::Vec2 axes) {
    if (knob) {
        if (!restKnown_) {
            // The rest position must be read before the first shift; reading it later would take a
            // displaced knob as the centre.
            rest_ = knob->anchoredPosition;
            restKnown_ = true;
        }
        knob->anchoredPosition = {rest_.x + axes.x * radius, rest_.y + axes.y * radius};
    }
    // The knob is moved even when there is no current engine; the axes are then left alone.
    if (wf::Engine* e = wf::Engine::currentOrNull()) {
        e->service<wf::Input>().setVirtualAxis(horizontalAxis, axes.x);
        e->service<wf::Input>().setVirtualAxis(verticalAxis, axes.y);
    }
}
