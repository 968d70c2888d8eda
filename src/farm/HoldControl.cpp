/*
 * Passes a control's press or release value to the car's steering or throttle, and keeps the
 * control's child objects as visible as its image.
 */
#include "farm/HoldControl.h"

#include "platform/kits/ArcadeCar.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

void HoldControl::describe(wf::TypeBuilder<HoldControl>& t) {
    t.field("car", &HoldControl::car)
        .field("steering", &HoldControl::steering)
        .field("value", &HoldControl::value);
}

void HoldControl::apply(float v) {
    if (!car) return;
    if (steering)
        car->setSteer(v);
    else
        car->setThrottle(v);
}

void HoldControl::lateUpdate() {
    auto* image = getComponent<wf::Image>();
    // A missing image counts as hidden.
    bool shown = image && image->enabled();
    for (int i = 0; i < transform().childCount(); ++i) {
        wf::GameObject& label = transform().child(i)->gameObject();
        // Touches only the children whose state differs.
        if (label.activeSelf() != shown) label.setActive(shown);
    }
}
