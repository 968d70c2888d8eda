#pragma once
#include <array>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

namespace physics_detail {
struct BodyProxy;
class PhysicsWorld;
}  // namespace physics_detail

// How addForce treats its vector.
enum class ForceMode {
    Force,           // newtons, spread over the next fixed step (mass matters)
    Acceleration,    // m/s², spread over the next fixed step (mass ignored)
    Impulse,         // newton-seconds, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

enum class CollisionDetection {
    Discrete,    // cheapest; fast small bodies may pass through thin walls
    Continuous,  // swept against static geometry, for fast bodies
};

template <>
struct EnumNames<CollisionDetection> {
    static constexpr std::array<const char*, 2> kNames{"Discrete", "Continuous"};
};

// Axes a body may not move along or turn about (world axes), as bit flags.
struct RigidbodyConstraints {
    enum : unsigned {
        None = 0,
        FreezePositionX = 1u << 0,
        FreezePositionY = 1u << 1,
        FreezePositionZ = 1u << 2,
        FreezeRotationX = 1u << 3,
        FreezeRotationY = 1u << 4,
        FreezeRotationZ = 1u << 5,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
    unsigned bits = None;

    bool has(unsigned flag) const { return (bits & flag) == flag && flag != 0; }
    friend bool operator==(RigidbodyConstraints a, RigidbodyConstraints b) {
        return a.bits == b.bits;
    }
};

// A simulated body: the object moves under gravity, forces and contacts, and the physics
// step writes its pose back to the transform. A kinematic body is moved by its transform
// (or movePosition) and pushes dynamic bodies without being pushed. Its solid colliders are
// those on this object and on children without a Rigidbody of their own. Every setter may be
// called at any time; changes reach the physics world at the next fixed step.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Kilograms (> 0); any time.
    void setMass(float kg);
    float drag() const { return drag_; }
    // Share of the velocity lost per second (0 = none); any time.
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    // Share of the angular velocity lost per second; any time.
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    // Switching drops nothing: a kinematic body keeps its pose, a dynamic one starts at rest.
    void setKinematic(bool kinematic);
    CollisionDetection collisionDetection() const { return detection_; }
    void setCollisionDetection(CollisionDetection mode);
    RigidbodyConstraints constraints() const { return constraints_; }
    // Frozen axes keep their position (or angle) from the moment they are frozen.
    void setConstraints(RigidbodyConstraints constraints);
    void setConstraints(unsigned bits) { setConstraints(RigidbodyConstraints{bits}); }

    // World velocity in m/s; any time (a kinematic body reports how its transform moved).
    Vec3 velocity() const;
    // Ignored along frozen axes and for kinematic bodies.
    void setVelocity(Vec3 velocity);
    // World angular velocity in radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 radiansPerSecond);
    // See ForceMode for units; any time. Forces and accelerations act over the next fixed step.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // Torque in N·m (or its impulse/acceleration forms, as addForce).
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // The body's pose as the physics world has it (the transform's pose after each step).
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body at the next fixed step: a kinematic body sweeps there (pushing what is in
    // the way), a dynamic one is placed there.
    void movePosition(Vec3 world);
    void moveRotation(Quat world);

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Rigidbody>& t);

private:
    friend class physics_detail::PhysicsWorld;
    void paramsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    RigidbodyConstraints constraints_{};

    // Kept while no physics body exists (before the first step, or while disabled).
    Vec3 velocity_{};
    Vec3 angularVelocity_{};
    // Accumulated until the next fixed step.
    Vec3 pendingForce_{};                // N
    Vec3 pendingAcceleration_{};         // m/s²
    Vec3 pendingTorque_{};               // N·m
    Vec3 pendingAngularAcceleration_{};  // rad/s²
    bool hasMoveTarget_ = false;
    bool hasRotateTarget_ = false;
    Vec3 moveTarget_{};
    Quat rotateTarget_{};
    physics_detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace wf
