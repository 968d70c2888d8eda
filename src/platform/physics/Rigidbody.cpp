/*
 * Keeps a body's settings and pending motion, and routes access either to the live physics body or
 * to the component's own fields. While the proxy has a body, velocity and pose are read from it;
 * otherwise they come from velocity_, angularVelocity_ and the transform. Changes to mass,
 * gravity, kinematic mode, collision detection or constraints are stored first and then announced
 * to the world through paramsChanged(). Continuous forces pile up in the pending fields, while
 * impulses and velocity changes act on the velocity at once.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <limits>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

using physics_detail::toBt;
using physics_detail::toWf;

// The six single-axis flags must stay first: write() loops over entries 0 to 5 only, so a combined
// entry moved among them would be written as soon as one of its bits was set.
constexpr std::array<std::pair<const char*, unsigned>, 9> kConstraintNames{{
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

// Tests each axis bit by itself: with bits = 5 (X and Z), (1, 2, 3) becomes (0, 2, 0).
Vec3 maskLinear(Vec3 v, RigidbodyConstraints c) {
    if (c.has(RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (c.has(RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (c.has(RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

Vec3 maskAngular(Vec3 v, RigidbodyConstraints c) {
    if (c.has(RigidbodyConstraints::FreezeRotationX)) v.x = 0;
    if (c.has(RigidbodyConstraints::FreezeRotationY)) v.y = 0;
    if (c.has(RigidbodyConstraints::FreezeRotationZ)) v.z = 0;
    return v;
}

}  // namespace

// In scene files: an integer of flags, or a list of names such as
// ["FreezeRotationX", "FreezeRotationZ"] (the names of the flags in Rigidbody.h).
template <>
struct FieldCodec<RigidbodyConstraints> {
    static bool read(RigidbodyConstraints& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const RigidbodyConstraints& v);
};

// Leaves v untouched on failure, because the bits are gathered in a local and stored only once the
// whole input is accepted.
bool FieldCodec<RigidbodyConstraints>::read(RigidbodyConstraints& v, const Json& j, LoadContext&,
                                            std::string& err) {
    if (j.is_number_integer()) {
        // Bits are flags: a number outside unsigned would wrap into other flags.
        long long bits = 0;
        if (!readInteger(j, 0, std::numeric_limits<unsigned>::max(), bits, err)) {
            err = "constraint bits from 0 to " +
                  std::to_string(std::numeric_limits<unsigned>::max()) + " or a list of names";
            return false;
        }
        // Bits beyond the six flags are dropped, not rejected: 65 (64 + 1) loads as 1, which is
        // FreezePositionX.
        v.bits = static_cast<unsigned>(bits) & RigidbodyConstraints::FreezeAll;
        return true;
    }
    if (j.is_array()) {
        unsigned bits = 0;
        for (const Json& item : j) {
            // get<std::string>() would throw on another JSON type, hence the test; such an item
            // then matches no entry and fails like an unknown name.
            auto name = item.is_string() ? item.get<std::string>() : std::string();
            auto it = std::find_if(kConstraintNames.begin(), kConstraintNames.end(),
                                   [&](const auto& e) { return name == e.first; });
            if (it == kConstraintNames.end()) {
                err = "a list of constraint names (FreezePositionX .. FreezeAll)";
                return false;
            }
            // Names combine by OR, so repeats and overlaps do no harm: FreezePositionX (1) with
            // FreezePosition (7) gives 7.
            bits |= it->second;
        }
        v.bits = bits;
        return true;
    }
    err = "constraint flags (an integer or a list of names)";
    return false;
}

// Spells combinations out axis by axis: FreezeRotation (bits 56) becomes the three single rotation
// names, and no flags give an empty list.
Json FieldCodec<RigidbodyConstraints>::write(const RigidbodyConstraints& v) {
    Json out = Json::array();
    for (int i = 0; i < 6; ++i)
        if (v.bits & kConstraintNames[i].second) out.push_back(kConstraintNames[i].first);
    return out;
}

Rigidbody::~Rigidbody() {
    if (proxy_)
        if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().removeBody(*this);
}

// Without a proxy there is nothing to update: the fields keep the settings until onEnable() passes
// this object to addBody().
void Rigidbody::paramsChanged() {
    if (!proxy_) return;
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().bodyChanged(*this);
}

void Rigidbody::setMass(float kg) {
    if (kg == mass_) return;
    // Keeps the mass above zero because impulses are divided by it; setMass(0) stores 1e-6.
    mass_ = std::max(kg, 1.0e-6f);
    paramsChanged();
}

void Rigidbody::setDrag(float drag) {
    // Only stored, with no paramsChanged() call; a negative value becomes 0.
    drag_ = std::max(0.0f, drag);
}
void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
}

void Rigidbody::setUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    paramsChanged();
}

void Rigidbody::setKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    // Clears the stored velocities so that an old speed does not come back when the body is made
    // dynamic again.
    if (kinematic) velocity_ = angularVelocity_ = Vec3{};
    paramsChanged();
}

void Rigidbody::setCollisionDetection(CollisionDetection mode) {
    if (mode == detection_) return;
    detection_ = mode;
    paramsChanged();
}

void Rigidbody::setConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    // velocity() returns the stored value while no body exists, so newly frozen axes must be
    // cleared here too.
    velocity_ = maskLinear(velocity_, constraints_);
    angularVelocity_ = maskAngular(angularVelocity_, constraints_);
    paramsChanged();
}

Vec3 Rigidbody::velocity() const {
    if (proxy_ && proxy_->body) return toWf(proxy_->body->getLinearVelocity());
    return velocity_;
}

// Masks frozen axes before the value goes anywhere; the Impulse and VelocityChange modes of
// addForce() end here as well and so obey the same rule.
void Rigidbody::setVelocity(Vec3 v) {
    if (isKinematic_) return;
    v = maskLinear(v, constraints_);
    // isKinematic_ is false by now, but the proxy may still be kinematic until the world takes up
    // the change; the value then waits in velocity_.
    if (proxy_ && proxy_->body && !proxy_->kinematic)
        proxy_->body->setLinearVelocity(toBt(v));
    else
        velocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (proxy_ && proxy_->body) return toWf(proxy_->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (isKinematic_) return;
    w = maskAngular(w, constraints_);
    if (proxy_ && proxy_->body && !proxy_->kinematic)
        proxy_->body->setAngularVelocity(toBt(w));
    else
        angularVelocity_ = w;
}

// Force and Acceleration go into separate sums because only the first depends on mass. Impulse
// acts now: at mass 2, an impulse of (6, 0, 0) adds 3 m/s along x.
void Rigidbody::addForce(Vec3 f, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += f;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += f;
            break;
        case ForceMode::Impulse:
            setVelocity(velocity() + f / mass_);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + f);
            break;
    }
}

// The bodiless Impulse case uses a solid sphere of radius 0.5, whose inertia is 2/5 · m · 0.25 =
// 0.1 · m. At mass 2, an impulse of 1 adds 1 / 0.2 = 5 rad/s.
void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += t;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += t;
            break;
        case ForceMode::Impulse:
            if (proxy_ && proxy_->body && !proxy_->kinematic) {
                proxy_->body->applyTorqueImpulse(toBt(t));
                setAngularVelocity(angularVelocity());  // clears frozen axes
            } else {
                // Without a body we have no inertia; treat it as a unit sphere's.
                setAngularVelocity(angularVelocity() + t / (0.1f * mass_));
            }
            break;
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity() + t);
            break;
    }
}

// Converts through the proxy's objectPose() instead of returning the body's own origin; rotation()
// reads the body directly.
Vec3 Rigidbody::position() const {
    if (!proxy_ || !proxy_->body) return transform().position();
    Vec3 p;
    Quat q;
    proxy_->objectPose(proxy_->body->getWorldTransform(), p, q);
    return p;
}

Quat Rigidbody::rotation() const {
    if (proxy_ && proxy_->body) return toWf(proxy_->body->getWorldTransform().getRotation());
    return transform().rotation();
}

// With a proxy the target just waits for the fixed step, so position() does not change yet.
// Without one the transform moves at once.
void Rigidbody::movePosition(Vec3 world) {
    hasMoveTarget_ = true;
    moveTarget_ = world;
    if (!proxy_) transform().setPosition(world);
}

void Rigidbody::moveRotation(Quat world) {
    hasRotateTarget_ = true;
    // Stored at unit length so that the target and the transform both receive a pure rotation.
    rotateTarget_ = world.normalized();
    if (!proxy_) transform().setRotation(rotateTarget_);
}

// Having no PhysicsSystem is allowed: no body is added, and the setters go on working with the
// stored fields.
void Rigidbody::onEnable() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().addBody(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().removeBody(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("collisionDetection", &Rigidbody::detection_)
        .field("constraints", &Rigidbody::constraints_)
        .field("velocity", &Rigidbody::velocity_);
}

}  // namespace wf
