/*
 * Capsule volume whose setters store a value and call shapeChanged() only when it differs from the
 * current one; shape() hands the stored values out unadjusted.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void CapsuleCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (height == height_) return;
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Clamped before the comparison, so an out-of-range axis that lands on the current one is no
    // change: with direction_ at 2, setDirection(7) becomes 2 and returns.
    axis = std::clamp(axis, 0, 2);
    if (axis == direction_) return;
    direction_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.axis = direction_;
    return s;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

}  // namespace wf
