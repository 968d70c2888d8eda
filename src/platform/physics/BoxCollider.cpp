/*
 * Box volume whose setter ignores an equal size and otherwise stores the new one before
 * shapeChanged(), so the physics world hears only of real changes.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void BoxCollider::setSize(Vec3 size) {
    if (size == size_) return;
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.field("size", &BoxCollider::size_);
}

}  // namespace wf
