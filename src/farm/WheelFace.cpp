/*
 * Arranges the wheel's labels in a circle around its centre and moves them along with the wheel's
 * z angle, using the sector size computed by the Spin on the same object.
 */
#include "farm/WheelFace.h"

#include <cmath>

#include "farm/Spin.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

void WheelFace::describe(wf::TypeBuilder<WheelFace>& t) {
    t.field("radius", &WheelFace::radius);
}

void WheelFace::lateUpdate() {
    auto* spin = getComponent<Spin>();
    float per = spin ? spin->anglePerItem : 0;
    float z = transform().localEulerAngles().z;
    int i = 0;
    for (wf::Transform* c : transform().children()) {
        auto* rt = c->gameObject().getComponent<wf::RectTransform>();
        if (!rt) continue;
        // 90 degrees is the top and later labels follow clockwise. With 45 degrees per sector,
        // label 3 starts at -45 and reaches 90 when z is 135, the angle Spin stops on for sector
        // 3.
        float deg = 90.0f - per * static_cast<float>(i) + z;
        float rad = deg * 0.0174532925f;
        rt->anchoredPosition = {std::cos(rad) * radius, std::sin(rad) * radius};
        // Counts only children with a RectTransform, so other children leave no gap in the circle.
        ++i;
    }
}
