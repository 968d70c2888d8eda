#pragma once
#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"

namespace wf {

class Rigidbody;
template <class T>
class TypeBuilder;
namespace physics_detail {
struct ColliderProxy;
class PhysicsWorld;
}  // namespace physics_detail

// What a collider looks like, in the collider's own (unscaled) frame.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size = Vec3::one();  // box: full edge lengths
    float radius = 0.5f;      // sphere and capsule
    float height = 2.0f;      // capsule: end to end, caps included
    int axis = 1;             // capsule: 0 x, 1 y, 2 z
};

// A collision volume on an object: solid (bodies bounce off it) or a trigger (reports contact
// begin and end to the components of both objects). Without a Rigidbody on the object or a parent
// it is static and follows its transform; with one, a solid collider is part of that body.
// A trigger reports any volume it overlaps, static ones included (no body is needed on either
// side), except volumes of its own object or of its own body. Setters may be called at any
// time; the volume changes at the next fixed step or query.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    // Offset of the volume from the object's origin, in the object's local units.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // Surface friction (0 = ice) and bounciness (0 = none, 1 = no energy lost); Bullet
    // multiplies the two touching values. A body uses the values of its first volume.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    virtual ColliderShape shape() const = 0;

    // The body this collider moves with: the nearest enabled Rigidbody on this object or a parent.
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const { return gameObject().tag(); }
    bool compareTag(std::string_view tag) const { return gameObject().compareTag(tag); }
    // Creation order of colliders; contacts are reported in this order.
    std::uint64_t serial() const { return serial_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<Collider>& t);

protected:
    // Call after changing anything that alters the volume.
    void shapeChanged();

private:
    friend class physics_detail::PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_{};
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;
    std::uint64_t serial_;
    physics_detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace wf
