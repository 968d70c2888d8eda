#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"
#include "platform/ui/PointerHandler.h"

namespace wf {
class RectTransform;
}

// The on-screen walking stick: dragging from the pad's centre sets the virtual axes by how far
// and which way the pointer is, up to `radius` pixels; letting go centres it. Sits on the pad,
// whose image must be enabled for the pad to take the pointer.
class TouchStick : public wf::Component, public wf::PointerHandler {
public:
    float radius = 80;  // canvas pixels for a full axis
    wf::Ref<wf::RectTransform> knob;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    void pointerDown(wf::Vec2 p) override {
        held_ = true;
        move(p);
    }
    void pointerDrag(wf::Vec2 p) override {
        if (held_) move(p);
    }
    void pointerUp(wf::Vec2 p) override;
    void onDisable() override;

    static void describe(wf::TypeBuilder<TouchStick>& t);

private:
    void move(wf::Vec2 p);
    void set(wf::Vec2 axes);
    void release();

    // Where the knob sits when the stick is let go, taken from the scene the first time it moves.
    wf::Vec2 rest_{};
    bool restKnown_ = false;
    // Whether the pointer holds the stick: only then are the axes the stick's to give back, so
    // hiding an idle stick leaves the keys' axes alone.
    bool held_ = false;
};
