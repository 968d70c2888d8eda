/*
 * Registers colliders and bodies with the physics world by giving each a heap-allocated proxy,
 * which the component points back to through proxy_. A null proxy_ means unregistered, so a
 * repeated add or remove changes no list. Additions and changes only mark work as dirty, and step
 * and syncTransforms call flush before they use the lists. Removals take effect at once, and every
 * entry point marks the grid stale first, even when it then returns early.
 */
#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wf::physics_detail {

void PhysicsWorld::addCollider(Collider& c) {
    gridStale_ = true;
    if (c.proxy_) return;
    auto* p = new ColliderProxy;
    p->collider = &c;
    p->object = &c.gameObject();
    p->serial = c.serial();
    p->index = colliders_.size();
    colliders_.push_back(p);
    c.proxy_ = p;
    markDirty();
}

void PhysicsWorld::removeCollider(Collider& c) {
    gridStale_ = true;
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    if (p->member) detachMember(*p);
    if (p->owner) std::erase(p->owner->owned, p);
    removeStandalone(*p);
    // Swap-removal keeps each index equal to its slot: removing index 1 of 4 renumbers the proxy
    // in slot 3 to 1, moves it there and drops the last slot. Removing the last proxy just assigns
    // it to itself.
    colliders_.back()->index = p->index;
    colliders_[p->index] = colliders_.back();
    colliders_.pop_back();
    c.proxy_ = nullptr;
    delete p;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    gridStale_ = true;
    if (!c.proxy_) return;
    c.proxy_->dirty = true;
    markDirty();
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
    gridStale_ = true;
    // The contacts of a destroyed collider end now, while it can still be named; its own side
    // is going away and hears nothing.
    std::uint64_t s = c.serial();
    std::vector<Ref<Collider>> others;
    auto it = std::remove_if(open_.begin(), open_.end(), [&](const OpenContact& k) {
        if (k.a != s && k.b != s) return false;
        others.push_back(k.a == s ? k.cb : k.ca);
        return true;
    });
    // Contacts leave open_ before deliver runs, so an unload still clears them but tells nobody.
    open_.erase(it, open_.end());
    if (unloading_) return;
    for (auto& other : others)
        if (Collider* o = other.get()) deliver(*o, c, false);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    gridStale_ = true;
    if (rb.proxy_) return;
    auto* b = new BodyProxy;
    b->rb = &rb;
    b->object = &rb.gameObject();
    b->index = bodies_.size();
    bodies_.push_back(b);
    rb.proxy_ = b;
    // Colliders below may now belong to this body.
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>(true))
        if (c->proxy_) c->proxy_->dirty = true;
    markDirty();
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    gridStale_ = true;
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    if (b->body) {
        if (!b->kinematic) {
            // Saves the simulated velocity in the component, since the Bullet body holding it is
            // destroyed below.
            rb.velocity_ = toWf(b->body->getLinearVelocity());
            rb.angularVelocity_ = toWf(b->body->getAngularVelocity());
        }
        // Bullet's world keeps a raw pointer, so the body must leave it before being freed.
        if (b->inWorld) world_->removeRigidBody(b->body.get());
    }
    b->inWorld = false;
    b->body.reset();
    b->compound.reset();
    for (ColliderProxy* m : b->members) {
        m->member = false;
        m->childIndex = -1;
        m->shape.reset();
    }
    // Its volumes go back to being static ones, or join a body further up, at the next flush.
    for (ColliderProxy* c : b->owned) {
        // The owner is deleted below, so this pointer would dangle.
        c->owner = nullptr;
        c->dirty = true;
        markDirty();
    }
    bodies_.back()->index = b->index;
    bodies_[b->index] = bodies_.back();
    bodies_.pop_back();
    rb.proxy_ = nullptr;
    delete b;
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    gridStale_ = true;
    if (!rb.proxy_) return;
    rb.proxy_->dirty = true;
    markDirty();
}

}  // namespace wf::physics_detail
