/*
 * Places an arrow above the first active object in follow and turns it towards the closest tagged
 * target. lateUpdate repeats the whole choice on each call, so a switch between walker and car or
 * a target being taken needs no notification. With no carrier or no target, the shape is hidden
 * and the text emptied.
 */
#include "farm/TargetArrow.h"

#include <cmath>

#include "platform/objects/Scene.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Text.h"

void TargetArrow::describe(wf::TypeBuilder<TargetArrow>& t) {
    t.field("follow", &TargetArrow::follow)
        .field("tags", &TargetArrow::tags)
        .field("height", &TargetArrow::height)
        .field("distance", &TargetArrow::distance);
}

wf::GameObject* TargetArrow::nearest(wf::Vec3 from) const {
    wf::GameObject* best = nullptr;
    float bestDistance = 0;
    for (const std::string& tag : tags)
        for (wf::GameObject* o : gameObject().scene().findAllWithTag(tag)) {
            float d = wf::Vec3::distance(from, o->transform().position());
            // The strict comparison keeps the first object found when two are equally far, so the
            // order of tags decides ties.
            if (!best || d < bestDistance) {
                best = o;
                bestDistance = d;
            }
        }
    return best;
}

void TargetArrow::lateUpdate() {
    wf::GameObject* carrier = nullptr;
    // Order matters: if several entries are active, the earliest one carries the arrow.
    for (auto& f : follow)
        if (f && f->activeInHierarchy()) {
            carrier = f.get();
            break;
        }
    auto* look = getComponent<wf::Shape>();
    wf::GameObject* target = carrier ? nearest(carrier->transform().position()) : nullptr;
    // Just the shape is hidden and the object stays active, so the arrow can return once a target
    // appears.
    if (look) look->visible = target != nullptr;
    if (!target) {
        if (distance) distance->text = "";
        return;
    }
    wf::Vec3 from = carrier->transform().position();
    transform().setPosition(from + wf::Vec3{0, height, 0});
    wf::Vec3 to = target->transform().position() - from;
    // atan2 takes x before z so that 0 points along +z; an offset of x 3, z 4 gives about 36.9
    // degrees. The same offset reads "Target 5 m": height is ignored and fractions are cut off,
    // though nearest compares full 3D distances.
    transform().setEulerAngles({0, std::atan2(to.x, to.z) * 57.2957795f, 0});
    if (distance)
        distance->text = "Target " +
                         std::to_string(static_cast<int>(std::sqrt(to.x * to.x + to.z * to.z))) +
                         " m";
}
