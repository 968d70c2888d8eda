#pragma once
#include "platform/base/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"

namespace wf {

// One hit of a ray or sphere cast. The pointers are good for the rest of the frame (objects are
// destroyed at its end); keep a Ref for longer.
struct RaycastHit {
    Vec3 point;          // world position of the contact
    Vec3 normal;         // unit surface normal there, pointing back at the cast
    float distance = 0;  // along the cast from its origin, metres
    Collider* collider = nullptr;

    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->gameObject().transform(); }
    Rigidbody* rigidbody() const { return collider->attachedRigidbody(); }
};

}  // namespace wf
