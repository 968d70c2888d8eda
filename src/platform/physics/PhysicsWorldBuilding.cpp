/*
 * Turns colliders and rigidbodies into Bullet objects and keeps them in step with changes. A
 * collider either becomes a member of the nearest rigidbody at or above it, lending its shape to
 * that body, or stands alone as a static or trigger object. Changes only set dirty flags; flush
 * acts on them, settling every dirty collider before it rebuilds bodies, because the first pass
 * alters member lists the second one reads. Each collider proxy owns its shape while Bullet holds
 * raw pointers to it, so throughout, users of a shape let go before it is freed.
 */
#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wf::physics_detail {

namespace {

Vec3 absVec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float maxOf(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& d, Vec3 lossyScale) {
    // Absolute scale gives a mirrored object the same shape as its unmirrored twin; the kMinExtent
    // floors below keep zero sizes from producing empty shapes.
    Vec3 s = absVec(lossyScale);
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = Vec3::scale(absVec(d.size), s) * 0.5f;
            half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                    std::max(half.z, kMinExtent)};
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            float smallest = std::min({half.x, half.y, half.z});
            // A smallest half extent of 0.08 gives a margin of 0.02; from 0.16 upwards the margin
            // stays at 0.04.
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot become an ellipsoid, so the largest axis scale sets its radius.
            return std::make_unique<btSphereShape>(
                std::max(std::fabs(d.radius) * maxOf(s), kMinExtent));
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(d.axis, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(std::fabs(d.radius) * across, kMinExtent);
            // Our height includes the round caps, while Bullet wants only the straight part.
            // Radius 0.5, height 2, axis y and scale (1, 2, 1) give r = 0.5 and 4 - 1 = 3. A
            // height below two radii clamps to 0, which leaves a ball.
            float cylinder = std::max(0.0f, std::fabs(d.height) * along - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    // Reached only when the kind matches none of the cases.
    return std::make_unique<btSphereShape>(0.5f);
}

}  // namespace

// Walks from the object itself up to the root, so the nearest rigidbody wins. Rigidbodies with no
// proxy are passed over, and null means the collider has no owner.
BodyProxy* PhysicsWorld::findOwner(GameObject& o) const {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
            if (rb->proxy_) return rb->proxy_;
    return nullptr;
}

void PhysicsWorld::detachMember(ColliderProxy& c) {
    BodyProxy* b = c.owner;
    if (b) {
        if (b->direct && b->body) {
            // The body's shape is this volume's: it may not outlive it.
            if (b->inWorld) world_->removeRigidBody(b->body.get());
            b->inWorld = false;
            b->body->setCollisionShape(b->placeholder.get());
            b->direct = false;
        }
        // The compound keeps a raw pointer to the child, so it must drop it before the reset at
        // the end.
        if (b->compound && c.shape) b->compound->removeChildShape(c.shape.get());
        b->members.erase(std::remove(b->members.begin(), b->members.end(), &c), b->members.end());
        b->dirty = true;
        markDirty();
    }
    c.member = false;
    c.childIndex = -1;
    c.shape.reset();
}

void PhysicsWorld::removeStandalone(ColliderProxy& c) {
    if (c.inWorld) world_->removeCollisionObject(c.standalone.get());
    c.inWorld = false;
    c.standalone.reset();
}

void PhysicsWorld::buildStandalone(ColliderProxy& c) {
    // The old object points at the old shape, so it goes before c.shape is replaced.
    removeStandalone(c);
    c.scale = c.object->transform().lossyScale();
    c.shape = makeShape(c.collider->shape(), c.scale);
    volumePose(*c.collider, c.pos, c.rot);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    o->setWorldTransform(makeTransform(c.pos, c.rot));
    // The pointer and index let proxyOf get from a Bullet object back to this proxy, which must
    // therefore stay at the same address while the object exists.
    o->setUserPointer(&c);
    o->setUserIndex(kUserCollider);
    int group, mask;
    if (c.trigger) {
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Triggers stay awake so their pairs are tested every step, whatever moves.
        o->setActivationState(DISABLE_DEACTIVATION);
        group = kGroupTrigger;
        mask = kGroupAll;
    } else {
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        group = kGroupStatic;
        // Static volumes leave their own group out of the mask, so they never pair with each
        // other.
        mask = kGroupDynamic | kGroupTrigger;
    }
    o->setFriction(c.collider->friction());
    o->setRestitution(c.collider->bounciness());
    c.standalone = std::move(o);
    world_->addCollisionObject(c.standalone.get(), group, mask);
    c.inWorld = true;
}

// Decides whether the collider is a member or stands alone. A trigger under a rigidbody is listed
// in the body's owned volumes but not in its members, so it adds nothing to the body's shape.
void PhysicsWorld::resolveCollider(ColliderProxy& c) {
    c.dirty = false;
    c.trigger = c.collider->isTrigger();
    BodyProxy* owner = findOwner(*c.object);
    bool member = owner && !c.trigger;
    // Must come before c.owner changes, since detachMember finds the old body through it.
    if (c.member && (c.owner != owner || !member)) detachMember(c);
    if (c.owner != owner) {
        if (c.owner) std::erase(c.owner->owned, &c);
        if (owner) owner->owned.push_back(&c);
    }
    c.owner = owner;
    if (member) {
        removeStandalone(c);
        if (!c.member) {
            c.member = true;
            owner->members.push_back(&c);
        }
        owner->dirty = true;  // its compound is rebuilt with this volume as it now is
    } else {
        buildStandalone(c);
    }
}

// Copies the rigidbody's settings to Bullet. The collision shape must already be in place, because
// inertia and the continuous collision sizes are measured from it.
void PhysicsWorld::applyBodyParams(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool wasKinematic = b.kinematic;
    b.kinematic = rb.isKinematic();
    // Bullet takes zero mass to mean immovable, so a dynamic body keeps at least a tiny one.
    float mass = std::max(rb.mass(), 1.0e-6f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        if (b.members.empty())
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 0.5 m ball
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        // Bullet reads a zero inertia as infinite, which would stop rotation about that axis.
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1.0e-6f);
    }
    body.setMassProps(b.kinematic ? 0.0f : mass, inertia);
    body.updateInertiaTensor();
    // Read after setMassProps, which itself sets or clears the static flag according to the mass.
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Without this flag, adding the body to the world would overwrite the gravity chosen on the
    // next line.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() && !b.kinematic ? toBt(gravity_) : btVector3(0, 0, 0));
    body.setDamping(0, 0);  // drag is ours, applied per step
    using C = RigidbodyConstraints;
    body.setLinearFactor(btVector3(frozen(rb, C::FreezePositionX) ? 0 : 1,
                                   frozen(rb, C::FreezePositionY) ? 0 : 1,
                                   frozen(rb, C::FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3(frozen(rb, C::FreezeRotationX) ? 0 : 1,
                                    frozen(rb, C::FreezeRotationY) ? 0 : 1,
                                    frozen(rb, C::FreezeRotationZ) ? 0 : 1));
    if (rb.collisionDetection() == CollisionDetection::Continuous && !b.members.empty()) {
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        float smallest = std::max(std::min({ext.x(), ext.y(), ext.z()}), kMinExtent);
        // The sweep runs only when a step moves the body further than the threshold. Half extents
        // of 0.5, 1 and 0.25 give a threshold of 0.25 and a swept radius of 0.2; a threshold of 0
        // turns it off.
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    if (b.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        // A body that has just stopped being kinematic starts from rest.
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else if (wasKinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.setActivationState(DISABLE_DEACTIVATION);
}

// Builds the body on first use, then remakes its shape, settings and pose from the current
// members. It leaves the world meanwhile, since its group and mask are given when it is added and
// may differ afterwards.
void PhysicsWorld::rebuildBody(BodyProxy& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    bool fresh = !b.body;
    if (fresh) {
        b.placeholder = std::make_unique<btSphereShape>(0.05f);
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.placeholder.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kUserBody);
        // Set beforehand so that applyBodyParams sees no switch from kinematic on a new body.
        b.kinematic = rb.isKinematic();
    }
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;

    const Transform& t = b.object->transform();
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    // Serial order keeps child indices, and the member that supplies friction and bounciness,
    // independent of the order in which volumes were attached.
    std::sort(b.members.begin(), b.members.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->serial < y->serial; });
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    Quat inv = b.lastRot.inverse();
    for (std::size_t i = 0; i < b.members.size(); ++i) {
        ColliderProxy& m = *b.members[i];
        m.scale = m.object->transform().lossyScale();
        shapes.push_back(makeShape(m.collider->shape(), m.scale));
        Vec3 wp;
        Quat wq;
        volumePose(*m.collider, wp, wq);
        // World pose to body space: with an unrotated body at (1, 0, 0), a volume at (3, 0, 0)
        // lands at (2, 0, 0).
        m.pos = inv * (wp - b.lastPos);
        m.rot = (inv * wq).normalized();
        m.childIndex = static_cast<int>(i);
        compound->addChildShape(makeTransform(m.pos, m.rot), shapes.back().get());
    }
    // A single volume on the body's own object is used without a compound, and offset records its
    // position relative to that object. A single volume on a child object still goes through the
    // compound.
    b.direct = b.members.size() == 1 && b.members[0]->object == b.object;
    b.offset = b.direct ? b.members[0]->pos : Vec3{};
    if (b.direct)
        b.body->setCollisionShape(shapes[0].get());
    else
        b.body->setCollisionShape(b.members.empty()
                                      ? static_cast<btCollisionShape*>(b.placeholder.get())
                                      : compound.get());
    // The old compound goes before the child shapes it points at.
    b.compound = b.direct ? nullptr : std::move(compound);
    // Frees the members' previous shapes, which is why the body and the old compound were moved
    // off them first.
    for (std::size_t i = 0; i < b.members.size(); ++i) b.members[i]->shape = std::move(shapes[i]);

    applyBodyParams(b);
    if (!b.members.empty()) {
        b.body->setFriction(b.members.front()->collider->friction());
        b.body->setRestitution(b.members.front()->collider->bounciness());
    }
    btTransform pose = b.bodyPose(b.lastPos, b.lastRot);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    // Only a new body takes the stored velocities; a rebuilt dynamic one keeps the motion Bullet
    // already has.
    if (fresh && !b.kinematic) {
        b.body->setLinearVelocity(toBt(rb.velocity_));
        b.body->setAngularVelocity(toBt(rb.angularVelocity_));
    }
    // A kinematic body without volumes touches nothing: it stays out of the world and only
    // tracks its transform.
    if (b.kinematic && b.members.empty()) return;
    int group = 0, mask = 0;  // a dynamic body without volumes pairs with nothing
    if (!b.members.empty()) {
        group = b.kinematic ? kGroupStatic : kGroupDynamic;
        mask = b.kinematic ? (kGroupDynamic | kGroupTrigger) : kGroupAll;
    }
    world_->addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    world_->updateSingleAabb(b.body.get());
}

void PhysicsWorld::flush() {
    if (!anyDirty_) return;
    anyDirty_ = false;
    // Makes the next query that uses the grid rebuild it, as its entries hold pointers to objects
    // that may be replaced below.
    gridStale_ = true;
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->dirty) resolveCollider(*colliders_[i]);
    for (BodyProxy* b : bodies_)
        if (b->dirty) rebuildBody(*b);
}

}  // namespace wf::physics_detail
