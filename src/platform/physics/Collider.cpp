/*
 * Ties a collider component to the physics world of its object's engine. Enabling adds it and
 * disabling removes it, while a setter that really changes a value goes through shapeChanged(),
 * which passes the news on only while proxy_ is set. The system is looked up through the object on
 * each such call, and nothing happens when there is none.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <atomic>

#include "platform/objects/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {
// Atomic, so colliders constructed on different threads still get distinct serials; the first one
// gets 1.
std::atomic<std::uint64_t> gNextSerial{1};
}

Collider::Collider() : serial_(gNextSerial.fetch_add(1)) {}

Collider::~Collider() {
    // Normally gone already (disabled before destruction); a stray proxy must not dangle.
    if (proxy_)
        if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(Vec3 center) {
    if (center == center_) return;
    center_ = center;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    // Limited before the comparison, so passing -2 to a collider already at 0 is no change.
    friction = std::max(0.0f, friction);
    if (friction == friction_) return;
    friction_ = friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    if (bounciness == bounciness_) return;
    bounciness_ = bounciness;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (!proxy_) return;
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().colliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the object itself and climbs, skipping disabled bodies: a disabled Rigidbody here
    // lets an enabled one on a parent win.
    for (const Transform* t = &gameObject().transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
            if (rb->enabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().removeCollider(*this);
}

void Collider::onDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::of(gameObject())) s->world().colliderDestroyed(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger_)
        .field("center", &Collider::center_)
        .field("friction", &Collider::friction_)
        .field("bounciness", &Collider::bounciness_);
}

}  // namespace wf
