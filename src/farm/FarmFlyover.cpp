/*
 * Runs a camera flight: enabling puts the dolly and this object at the start and activates the
 * dolly, and lateUpdate() then turns this object towards the focus from wherever it is.
 */
#include "farm/FarmFlyover.h"

#include <cmath>

#include "platform/reflection/TypeRegistry.h"

void FarmFlyover::describe(wf::TypeBuilder<FarmFlyover>& t) {
    t.field("dolly", &FarmFlyover::dolly)
        .field("start", &FarmFlyover::start)
        .field("focus", &FarmFlyover::focus);
}

void FarmFlyover::onEnable() {
    if (!dolly) return;
    dolly->transform().setPosition(start);
    wf::Vec3 to = focus - start;
    // Yaw only, in degrees; the dolly stays level.
    dolly->transform().setEulerAngles({0, std::atan2(to.x, to.z) * 57.2957795f, 0});
    dolly->setActive(true);
    transform().setPosition(start);
}

void FarmFlyover::onDisable() {
    if (dolly) dolly->setActive(false);
}

void FarmFlyover::lateUpdate() {
    // Pitch is negated, so a target below gives a positive angle: from (0, 18, -30) to (0, 0, 20)
    // it is about 19.8 degrees.
    wf::Vec3 to = focus - transform().position();
    float flat = std::sqrt(to.x * to.x + to.z * to.z);
    transform().setEulerAngles(
        {-std::atan2(to.y, flat) * 57.2957795f, std::atan2(to.x, to.z) * 57.2957795f, 0});
}
