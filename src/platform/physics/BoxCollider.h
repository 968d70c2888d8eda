#pragma once
#include "platform/physics/Collider.h"

namespace wf {

// A box volume; `size` is the full edge length along each local axis.
class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    // Metres in the object's local units; any time.
    void setSize(Vec3 size);

    ColliderShape shape() const override;
    static void describe(TypeBuilder<BoxCollider>& t);

private:
    Vec3 size_ = Vec3::one();
};

}  // namespace wf
