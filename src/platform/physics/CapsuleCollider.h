#pragma once
#include "platform/physics/Collider.h"

namespace wf {

// A capsule volume along one local axis (y by default). `height` runs end to end, caps
// included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    // Metres in the object's local units; any time.
    void setRadius(float radius);
    float height() const { return height_; }
    // Metres in the object's local units; any time.
    void setHeight(float height);
    // 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderShape shape() const override;
    static void describe(TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace wf
