#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace wf::physics_detail {

namespace {

// Clears the components of v along frozen axes.
Vec3 maskAxes(Vec3 v, const Rigidbody& rb, unsigned fx, unsigned fy, unsigned fz) {
    if (frozen(rb, fx)) v.x = 0;
    if (frozen(rb, fy)) v.y = 0;
    if (frozen(rb, fz)) v.z = 0;
    return v;
}

}  // namespace

void PhysicsWorld::refreshMemberPoses(BodyProxy& b) {
    // Volumes on child objects may be moved by animation relative to their body.
    if (!b.compound) return;
    bool moved = false;
    Quat inv = b.lastRot.inverse();
    for (ColliderProxy* m : b.members) {
        // On the body's own object the relative pose changes only with the centre or the
        // scale, and either rebuilds the body.
        if (m->object == b.object) continue;
        Vec3 wp;
        Quat wq;
        volumePose(*m->collider, wp, wq);
        Vec3 rp = inv * (wp - b.lastPos);
        Quat rq = (inv * wq).normalized();
        if (rp == m->pos && rq == m->rot) continue;
        m->pos = rp;
        m->rot = rq;
        // The false puts off the bounds, which are worked out once after the loop.
        b.compound->updateChildTransform(m->childIndex, makeTransform(rp, rq), false);
        moved = true;
    }
    if (moved) {
        b.compound->recalculateLocalAabb();
        world_->updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::syncBodyIn(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rb;
    Transform& t = b.object->transform();
    for (ColliderProxy* m : b.members)
        if (!(m->object->transform().lossyScale() == m->scale)) {
            rebuildBody(b);
            break;
        }
    if (rb.hasMoveTarget_) t.setPosition(rb.moveTarget_);
    if (rb.hasRotateTarget_) t.setRotation(rb.rotateTarget_);
    rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
    btRigidBody& body = *b.body;
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (b.kinematic) {
        // How the transform moved since the last step is the kinematic velocity. For a body in
        // its world Bullet works it out as the step begins, from the pose it kept at the last
        // step (the one made here from lastPos and lastRot) to this one, and sets it over
        // whatever was there; only a body outside the world needs it from us.
        btTransform pose = b.bodyPose(p, q);
        if (!b.inWorld || btFuzzyZero(dt)) {
            btVector3 v, w;
            btTransformUtil::calculateVelocity(b.bodyPose(b.lastPos, b.lastRot), pose, dt, v, w);
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
        }
        body.setWorldTransform(pose);
    } else {
        if (!(p == b.lastPos) || !(q == b.lastRot)) {
            btTransform pose = b.bodyPose(p, q);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        using C = RigidbodyConstraints;
        Vec3 v = toWf(body.getLinearVelocity());
        Vec3 w = toWf(body.getAngularVelocity());
        v *= std::max(0.0f, 1.0f - rb.drag() * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag() * dt);
        w += rb.pendingAngularAcceleration_ * dt;
        v = maskAxes(v, rb, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
        w = maskAxes(w, rb, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
        body.setLinearVelocity(toBt(v));
        body.setAngularVelocity(toBt(w));
        Vec3 force = rb.pendingForce_ + rb.pendingAcceleration_ * std::max(rb.mass(), 1.0e-6f);
        if (!(force == Vec3{})) body.applyCentralForce(toBt(force));
        if (!(rb.pendingTorque_ == Vec3{})) body.applyTorque(toBt(rb.pendingTorque_));
    }
    rb.pendingForce_ = rb.pendingAcceleration_ = Vec3{};
    rb.pendingTorque_ = rb.pendingAngularAcceleration_ = Vec3{};
    b.lastPos = b.stepStartPos = p;
    b.lastRot = b.stepStartRot = q;
    if (!b.members.empty()) refreshMemberPoses(b);
}

void PhysicsWorld::syncBodyOut(BodyProxy& b) {
    // The transform of a kinematic body leads, so there is nothing to write back.
    if (b.kinematic) return;
    using C = RigidbodyConstraints;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    Vec3 p;
    Quat q;
    b.objectPose(body.getWorldTransform(), p, q);
    // Frozen axes keep exactly the value they started the step with.
    bool snapped = false;
    auto keep = [&](unsigned flag, float& now, float then) {
        // Puts back the starting value, as conversion between poses could otherwise add rounding
        // drift.
        if (frozen(rb, flag) && now != then) {
            now = then;
            snapped = true;
        }
    };
    keep(C::FreezePositionX, p.x, b.stepStartPos.x);
    keep(C::FreezePositionY, p.y, b.stepStartPos.y);
    keep(C::FreezePositionZ, p.z, b.stepStartPos.z);
    if (frozen(rb, C::FreezeRotation) && !(q == b.stepStartRot)) {
        q = b.stepStartRot;
        snapped = true;
    }
    if (snapped) {
        btTransform pose = b.bodyPose(p, q);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    Vec3 v = maskAxes(toWf(body.getLinearVelocity()), rb, C::FreezePositionX, C::FreezePositionY,
                      C::FreezePositionZ);
    Vec3 w = maskAxes(toWf(body.getAngularVelocity()), rb, C::FreezeRotationX, C::FreezeRotationY,
                      C::FreezeRotationZ);
    body.setLinearVelocity(toBt(v));
    body.setAngularVelocity(toBt(w));
    Transform& t = b.object->transform();
    t.setPosition(p);
    t.setRotation(q);
    // Read back instead of reusing p and q, because the transform may return slightly different
    // values and the next sync would take that for a move by other code.
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    world_->updateSingleAabb(&body);
}

void PhysicsWorld::syncStandalone(ColliderProxy& c) {
    if (!c.inWorld) return;
    const Transform& t = c.object->transform();
    Vec3 s = t.lossyScale();
    // A new scale needs a new shape, and buildStandalone takes the current pose as well.
    if (!(s == c.scale)) {
        buildStandalone(c);
        return;
    }
    Vec3 p;
    Quat q;
    volumePose(*c.collider, p, q);
    if (p == c.pos && q == c.rot) return;
    c.pos = p;
    c.rot = q;
    c.standalone->setWorldTransform(makeTransform(p, q));
    world_->updateSingleAabb(c.standalone.get());
}

void PhysicsWorld::syncTransforms() {
    flush();
    gridStale_ = true;
    for (BodyProxy* b : bodies_) {
        if (!b->inWorld) continue;
        const Transform& t = b->object->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        if (!(p == b->lastPos) || !(q == b->lastRot)) {
            btTransform pose = b->bodyPose(p, q);
            b->body->setWorldTransform(pose);
            if (!b->kinematic) {
                b->body->setInterpolationWorldTransform(pose);
                b->lastPos = p;
                b->lastRot = q;
            }
            world_->updateSingleAabb(b->body.get());
        }
        if (!b->members.empty()) refreshMemberPoses(*b);
    }
    for (ColliderProxy* c : colliders_)
        if (!c->member) syncStandalone(*c);
}

void PhysicsWorld::step(float dt) {
    flush();
    gridStale_ = true;
    for (BodyProxy* b : bodies_) syncBodyIn(*b, dt);
    for (ColliderProxy* c : colliders_)
        if (!c->member) syncStandalone(*c);
    world_->stepSimulation(dt, 0, dt);
    for (BodyProxy* b : bodies_) syncBodyOut(*b);
    // Volumes riding on a dynamic body follow it at once, so queries see them where it went.
    for (ColliderProxy* c : colliders_)
        if (!c->member && c->owner && !c->owner->kinematic) syncStandalone(*c);
    gridStale_ = true;
    collectTouches();
    reportContacts();
}

}  // namespace wf::physics_detail
