#pragma once
#include "platform/physics/Collider.h"

namespace wf {

// A sphere volume; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    // Metres in the object's local units; any time.
    void setRadius(float radius);

    ColliderShape shape() const override;
    static void describe(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace wf
