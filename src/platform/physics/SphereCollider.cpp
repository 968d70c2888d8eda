/*
 * Supplies the sphere volume to the collider base: shape() reports the local radius unscaled, and
 * setRadius() calls shapeChanged() only when the value differs.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void SphereCollider::setRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius_);
}

}  // namespace wf
