#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"

namespace wf::physics_detail {
namespace {

constexpr float kMaxQueryDistance = 1.0e5f;  // longer casts lose all precision in float
constexpr float kMinExtent = 1.0e-3f;

Vec3 absVec(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float maxOf(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& d, Vec3 lossyScale) {
    Vec3 s = absVec(lossyScale);
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = Vec3::scale(absVec(d.size), s) * 0.5f;
            half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                    std::max(half.z, kMinExtent)};
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thinner one.
            float smallest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(std::fabs(d.radius) * maxOf(s), kMinExtent));
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(d.axis, 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(std::fabs(d.radius) * across, kMinExtent);
            float cylinder = std::max(0.0f, std::fabs(d.height) * along - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// World pose of a collider's volume: the centre offset goes through the object's scale.
void volumePose(const Collider& c, Vec3& pos, Quat& rot) {
    const Transform& t = c.gameObject().transform();
    pos = t.transformPoint(c.center());
    rot = t.rotation();
}

btTransform makeTransform(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

bool frozen(const Rigidbody& rb, unsigned flag) {
    return rb.constraints().has(flag);
}

// Clears the components of v along frozen axes.
Vec3 maskAxes(Vec3 v, const Rigidbody& rb, unsigned fx, unsigned fy, unsigned fz) {
    if (frozen(rb, fx)) v.x = 0;
    if (frozen(rb, fy)) v.y = 0;
    if (frozen(rb, fz)) v.z = 0;
    return v;
}

}  // namespace

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                       btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    // Volumes of one body, or of one object without a body, never touch each other.
    auto key = [](btBroadphaseProxy* p) -> const void* {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kUserBody) return o->getUserPointer();
        if (o->getUserIndex() == kUserCollider) {
            auto* c = static_cast<const ColliderProxy*>(o->getUserPointer());
            return c->owner ? static_cast<const void*>(c->owner)
                            : static_cast<const void*>(c->object);
        }
        return o;
    };
    return key(p0) != key(p1);
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get());
    world_->setGravity(toBt(gravity_));
    // Moved static volumes get their bounds refreshed one by one; the rest keep theirs.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
}

PhysicsWorld::~PhysicsWorld() {
    for (ColliderProxy* c : colliders_) {
        if (c->inWorld) world_->removeCollisionObject(c->standalone.get());
        c->collider->proxy_ = nullptr;
    }
    for (BodyProxy* b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->proxy_ = nullptr;
    }
    for (BodyProxy* b : bodies_) delete b;
    for (ColliderProxy* c : colliders_) delete c;
    world_.reset();
}

// ---- registration -------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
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
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    if (p->member) detachMember(*p);
    removeStandalone(*p);
    colliders_.back()->index = p->index;
    colliders_[p->index] = colliders_.back();
    colliders_.pop_back();
    c.proxy_ = nullptr;
    delete p;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (!c.proxy_) return;
    c.proxy_->dirty = true;
    markDirty();
}

void PhysicsWorld::colliderDestroyed(Collider& c) {
    // The contacts of a destroyed collider end now, while it can still be named; its own side
    // is going away and hears nothing.
    std::uint64_t s = c.serial();
    std::vector<Ref<Collider>> others;
    auto it = std::remove_if(open_.begin(), open_.end(), [&](const OpenContact& k) {
        if (k.a != s && k.b != s) return false;
        others.push_back(k.a == s ? k.cb : k.ca);
        return true;
    });
    open_.erase(it, open_.end());
    if (unloading_) return;
    for (auto& other : others)
        if (Collider* o = other.get()) deliver(*o, c, false);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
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
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    if (b->body) {
        if (!b->kinematic) {
            rb.velocity_ = toWf(b->body->getLinearVelocity());
            rb.angularVelocity_ = toWf(b->body->getAngularVelocity());
        }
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
    for (ColliderProxy* c : colliders_) {
        if (c->owner != b) continue;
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
    if (!rb.proxy_) return;
    rb.proxy_->dirty = true;
    markDirty();
}

// ---- building -------------------------------------------------------------------------------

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
    removeStandalone(c);
    c.scale = c.object->transform().lossyScale();
    c.shape = makeShape(c.collider->shape(), c.scale);
    volumePose(*c.collider, c.pos, c.rot);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape.get());
    o->setWorldTransform(makeTransform(c.pos, c.rot));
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
        mask = kGroupDynamic | kGroupTrigger;
    }
    o->setFriction(c.collider->friction());
    o->setRestitution(c.collider->bounciness());
    c.standalone = std::move(o);
    world_->addCollisionObject(c.standalone.get(), group, mask);
    c.inWorld = true;
}

void PhysicsWorld::resolveCollider(ColliderProxy& c) {
    c.dirty = false;
    c.trigger = c.collider->isTrigger();
    BodyProxy* owner = findOwner(*c.object);
    bool member = owner && !c.trigger;
    if (c.member && (c.owner != owner || !member)) detachMember(c);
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

void PhysicsWorld::applyBodyParams(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool wasKinematic = b.kinematic;
    b.kinematic = rb.isKinematic();
    float mass = std::max(rb.mass(), 1.0e-6f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        if (b.members.empty())
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a 0.5 m ball
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1.0e-6f);
    }
    body.setMassProps(b.kinematic ? 0.0f : mass, inertia);
    body.updateInertiaTensor();
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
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
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    if (b.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else if (wasKinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.setActivationState(DISABLE_DEACTIVATION);
}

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
        b.kinematic = rb.isKinematic();
    }
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;

    const Transform& t = b.object->transform();
    b.lastPos = t.position();
    b.lastRot = t.rotation();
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
        m.pos = inv * (wp - b.lastPos);
        m.rot = (inv * wq).normalized();
        m.childIndex = static_cast<int>(i);
        compound->addChildShape(makeTransform(m.pos, m.rot), shapes.back().get());
    }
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
    for (std::size_t i = 0; i < b.members.size(); ++i) b.members[i]->shape = std::move(shapes[i]);

    applyBodyParams(b);
    if (!b.members.empty()) {
        b.body->setFriction(b.members.front()->collider->friction());
        b.body->setRestitution(b.members.front()->collider->bounciness());
    }
    btTransform pose = b.bodyPose(b.lastPos, b.lastRot);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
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
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->dirty) resolveCollider(*colliders_[i]);
    for (BodyProxy* b : bodies_)
        if (b->dirty) rebuildBody(*b);
}

// ---- stepping -------------------------------------------------------------------------------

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
        // How the transform moved since the last step is the kinematic velocity (Bullet works
        // it out the same way for the bodies in its world).
        btTransform pose = b.bodyPose(p, q);
        btVector3 v, w;
        btTransformUtil::calculateVelocity(b.bodyPose(b.lastPos, b.lastRot), pose, dt, v, w);
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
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
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    world_->updateSingleAabb(&body);
}

void PhysicsWorld::syncStandalone(ColliderProxy& c) {
    if (!c.inWorld) return;
    const Transform& t = c.object->transform();
    Vec3 s = t.lossyScale();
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
    for (BodyProxy* b : bodies_) syncBodyIn(*b, dt);
    for (ColliderProxy* c : colliders_)
        if (!c->member) syncStandalone(*c);
    world_->stepSimulation(dt, 0, dt);
    for (BodyProxy* b : bodies_) syncBodyOut(*b);
    // Volumes riding on a dynamic body follow it at once, so queries see them where it went.
    for (ColliderProxy* c : colliders_)
        if (!c->member && c->owner && !c->owner->kinematic) syncStandalone(*c);
    collectTouches();
    reportContacts();
}

// ---- trigger contacts -----------------------------------------------------------------------

void PhysicsWorld::collectTouches() {
    touches_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Only pairs with a trigger in them; overlapping bounds alone are not a contact.
        if (!((o0->getCollisionFlags() | o1->getCollisionFlags()) &
              btCollisionObject::CF_NO_CONTACT_RESPONSE))
            continue;
        bool single = o0->getUserIndex() == kUserCollider && o1->getUserIndex() == kUserCollider;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > 0) continue;
            ColliderProxy* a = proxyOf(o0, pt.m_index0);
            ColliderProxy* b = proxyOf(o1, pt.m_index1);
            if (!a || !b || a == b || (!a->trigger && !b->trigger)) continue;
            if (a->serial > b->serial) std::swap(a, b);
            touches_.push_back({a->serial, b->serial, a->collider, b->collider});
            if (single) break;  // every point of this manifold names the same two volumes
        }
    }
    auto less = [](const Touch& x, const Touch& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    std::sort(touches_.begin(), touches_.end(), less);
    touches_.erase(
        std::unique(touches_.begin(), touches_.end(),
                    [](const Touch& x, const Touch& y) { return x.a == y.a && x.b == y.b; }),
        touches_.end());
}

void PhysicsWorld::reportContacts() {
    // Merge the open contacts with this step's touches: ends first, then begins, each in
    // collider creation order.
    events_.clear();
    std::vector<Event> begins;
    std::vector<OpenContact> next;
    next.reserve(touches_.size());
    std::size_t i = 0, j = 0;
    while (i < open_.size() || j < touches_.size()) {
        bool takeOpen, takeTouch;
        if (i == open_.size()) {
            takeOpen = false;
            takeTouch = true;
        } else if (j == touches_.size()) {
            takeOpen = true;
            takeTouch = false;
        } else {
            const OpenContact& o = open_[i];
            const Touch& t = touches_[j];
            bool same = o.a == t.a && o.b == t.b;
            bool openFirst = o.a != t.a ? o.a < t.a : o.b < t.b;
            takeOpen = same || openFirst;
            takeTouch = same || !openFirst;
        }
        if (takeOpen && takeTouch) {
            next.push_back(std::move(open_[i]));
        } else if (takeOpen) {
            events_.push_back({false, open_[i].ca, open_[i].cb});
        } else {
            const Touch& t = touches_[j];
            next.push_back({t.a, t.b, Ref<Collider>(t.ca), Ref<Collider>(t.cb)});
            begins.push_back({true, Ref<Collider>(t.ca), Ref<Collider>(t.cb)});
        }
        if (takeOpen) ++i;
        if (takeTouch) ++j;
    }
    open_ = std::move(next);
    events_.insert(events_.end(), begins.begin(), begins.end());
    if (unloading_) return;
    // Hooks may disable, add or destroy colliders; the world is not being stepped now, and
    // every collider is checked again before it is named.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        if (Collider* a = e.a.get())
            if (Collider* b = e.b.get()) deliver(*a, *b, e.enter);
        if (Collider* b = e.b.get())
            if (Collider* a = e.a.get()) deliver(*b, *a, e.enter);
    }
}

void PhysicsWorld::deliver(Collider& self, Collider& other, bool enter) {
    // The components of the collider's own object, then those of the body it belongs to.
    std::vector<Component*> receivers;
    auto gather = [&receivers](GameObject& o) {
        for (auto& c : o.components())
            if (c->hasHook(Component::kHookTrigger) && c->isActiveAndEnabled() &&
                !c->destroyRequested())
                receivers.push_back(c.get());
    };
    GameObject& own = self.gameObject();
    gather(own);
    if (Rigidbody* rb = self.attachedRigidbody())
        if (&rb->gameObject() != &own) gather(rb->gameObject());
    Ref<Collider> otherRef(&other);
    for (Component* r : receivers) {
        if (!otherRef || !r->isActiveAndEnabled() || r->destroyRequested()) continue;
        if (enter)
            r->onTriggerEnter(other);
        else
            r->onTriggerExit(other);
    }
}

// ---- queries --------------------------------------------------------------------------------

ColliderProxy* PhysicsWorld::proxyOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == kUserCollider) return static_cast<ColliderProxy*>(o->getUserPointer());
    if (o->getUserIndex() == kUserBody) {
        auto* b = static_cast<BodyProxy*>(o->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->members.size()))
            return b->members[childIndex];
        return b->members.size() == 1 ? b->members[0] : nullptr;
    }
    return nullptr;
}

bool PhysicsWorld::accepts(const ColliderProxy& c, std::uint32_t mask, bool triggers) {
    if (c.trigger && !triggers) return false;
    return (LayerMask::bit(c.object->layer()) & mask) != 0;
}

bool PhysicsWorld::mayHit(const btCollisionObject* o, std::uint32_t mask, bool triggers) const {
    if (o->getUserIndex() == kUserCollider) {
        // Unfiltered queries, the usual kind, need not look at the object at all.
        if (mask == Physics::kAllLayers && triggers) return true;
        return accepts(*static_cast<const ColliderProxy*>(o->getUserPointer()), mask, triggers);
    }
    if (o->getUserIndex() == kUserBody)
        return !static_cast<const BodyProxy*>(o->getUserPointer())->members.empty();
    return false;
}

namespace {

// Every query callback filters the same way: by layer mask and by whether triggers count.
template <class Callback>
struct FilteredHits : Callback {
    const PhysicsWorld& world;
    std::uint32_t mask;
    bool triggers;

    FilteredHits(const PhysicsWorld& w, std::uint32_t m, bool t) : world(w), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return world.mayHit(static_cast<const btCollisionObject*>(p->m_clientObject), mask,
                            triggers);
    }
    // The collider behind a reported shape, or null when this query does not want it.
    ColliderProxy* wanted(const btCollisionObject* o, int childIndex) const {
        ColliderProxy* c = world.proxyOf(o, childIndex);
        return c && PhysicsWorld::accepts(*c, mask, triggers) ? c : nullptr;
    }
};

int childOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool normalInWorld) {
    return normalInWorld ? n : o->getWorldTransform().getBasis() * n;
}

struct AllRayHits : FilteredHits<btCollisionWorld::RayResultCallback> {
    struct Hit {
        ColliderProxy* c;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

    using FilteredHits::FilteredHits;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (ColliderProxy* c = wanted(r.m_collisionObject, childOf(r.m_localShapeInfo)))
            hits.push_back({c, r.m_hitFraction,
                            worldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorld)});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep looking: we want every hit
    }
};

struct AllSweepHits : FilteredHits<btCollisionWorld::ConvexResultCallback> {
    struct Hit {
        ColliderProxy* c;
        float fraction;
        btVector3 point, normal;
    };
    std::vector<Hit> hits;

    using FilteredHits::FilteredHits;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        if (ColliderProxy* c = wanted(r.m_hitCollisionObject, childOf(r.m_localShapeInfo)))
            hits.push_back(
                {c, r.m_hitFraction, r.m_hitPointLocal,
                 worldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorld)});
        return m_closestHitFraction;
    }
};

struct OverlapHits : FilteredHits<btCollisionWorld::ContactResultCallback> {
    const btCollisionObject* probe;
    std::vector<ColliderProxy*>& out;

    OverlapHits(const PhysicsWorld& w, const btCollisionObject* p, std::uint32_t m, bool t,
                std::vector<ColliderProxy*>& o)
        : FilteredHits(w, m, t), probe(p), out(o) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* o =
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (ColliderProxy* c = wanted(o, firstIsProbe ? index1 : index0)) out.push_back(c);
        return 0;
    }
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::finishHits(std::vector<RawHit>& raw) const {
    std::stable_sort(raw.begin(), raw.end(), [](const RawHit& x, const RawHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.c->serial < y.c->serial;
    });
    std::vector<RaycastHit> out;
    out.reserve(raw.size());
    std::vector<std::uint64_t> seen;
    for (const RawHit& h : raw) {
        // A convex volume is entered once; a second report of it is the same surface.
        if (std::find(seen.begin(), seen.end(), h.c->serial) != seen.end()) continue;
        seen.push_back(h.c->serial);
        out.push_back({h.point, h.normal, h.distance, h.c->collider});
    }
    return out;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 std::uint32_t mask, QueryTriggers triggers) {
    flush();
    Vec3 dir = direction.normalized();
    float len = std::min(maxDistance, kMaxQueryDistance);
    if (dir == Vec3{} || !(len > 0)) return {};
    btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    AllRayHits cb(*this, mask, triggers == QueryTriggers::Collide);
    world_->rayTest(from, to, cb);
    std::vector<RawHit> raw;
    raw.reserve(cb.hits.size());
    for (auto& h : cb.hits) {
        float d = h.fraction * len;
        raw.push_back({h.c, d, origin + dir * d, toWf(h.normal.normalized())});
    }
    return finishHits(raw);
}

void PhysicsWorld::overlapProxies(Vec3 center, float radius, std::uint32_t mask, bool triggers,
                                  std::vector<ColliderProxy*>& out) {
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(makeTransform(center, Quat::identity()));
    OverlapHits cb(*this, &probe, mask, triggers, out);
    world_->contactTest(&probe, cb);
    std::sort(out.begin(), out.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->serial < y->serial; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, std::uint32_t mask,
                                                    QueryTriggers triggers) {
    flush();
    bool withTriggers = triggers == QueryTriggers::Collide;
    Vec3 dir = direction.normalized();
    float len = std::min(maxDistance, kMaxQueryDistance);
    std::vector<ColliderProxy*> inside;
    overlapProxies(origin, radius, mask, withTriggers, inside);
    std::vector<RawHit> raw;
    for (ColliderProxy* c : inside) raw.push_back({c, 0.0f, origin, -dir});
    if (dir == Vec3{} || !(len > 0)) return finishHits(raw);

    btSphereShape sphere(std::max(radius, kMinExtent));
    AllSweepHits cb(*this, mask, withTriggers);
    world_->convexSweepTest(&sphere, makeTransform(origin, Quat::identity()),
                            makeTransform(origin + dir * len, Quat::identity()), cb, 0);
    for (auto& h : cb.hits) {
        if (std::binary_search(inside.begin(), inside.end(), h.c,
                               [](const ColliderProxy* x, const ColliderProxy* y) {
                                   return x->serial < y->serial;
                               }))
            continue;
        raw.push_back({h.c, h.fraction * len, toWf(h.point), toWf(h.normal.normalized())});
    }
    return finishHits(raw);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                                   QueryTriggers triggers) {
    flush();
    std::vector<ColliderProxy*> found;
    overlapProxies(center, radius, mask, triggers == QueryTriggers::Collide, found);
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderProxy* c : found) out.push_back(c->collider);
    return out;
}

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (BodyProxy* b : bodies_)
        if (b->body && !b->kinematic)
            b->body->setGravity(b->rb->useGravity() ? toBt(g) : btVector3(0, 0, 0));
}

}  // namespace wf::physics_detail
