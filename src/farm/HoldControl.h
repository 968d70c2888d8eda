#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"
#include "platform/ui/PointerHandler.h"

namespace wf {
class ArcadeCar;
}

// An on-screen pedal or steering button: held down it gives the car its value, let go it gives
// back 0. Sits on the control, whose image must be enabled for it to take the pointer.
class HoldControl : public wf::Component, public wf::PointerHandler {
public:
    wf::Ref<wf::ArcadeCar> car;
    bool steering = false;  // steer (true) or throttle (false)
    float value = 1;

    void pointerDown(wf::Vec2) override { apply(value); }
    void pointerUp(wf::Vec2) override { apply(0); }
    // The control's label shows only while its image does, so hidden pedals leave no words behind.
    void lateUpdate() override;

    static void describe(wf::TypeBuilder<HoldControl>& t);

private:
    void apply(float v);
};
