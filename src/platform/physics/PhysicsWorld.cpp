/*
 * Builds and tears down the Bullet world and holds what its other parts share: volume poses, the
 * pair filter and gravity. The filter reads the proxies through the user pointers of Bullet
 * objects, so those must stay valid while an object is in the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace wf::physics_detail {

void volumePose(const Collider& c, Vec3& pos, Quat& rot) {
    const Transform& t = c.gameObject().transform();
    pos = t.transformPoint(c.center());
    rot = t.rotation();
}

bool frozen(const Rigidbody& rb, unsigned flag) {
    return rb.constraints().has(flag);
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                       btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    // Volumes of one body, or of one object without a body, never touch each other.
    auto key = [](btBroadphaseProxy* p) -> const void* {
        // Each object is reduced to one identity pointer. A trigger on a body yields its owner, so
        // the body's user pointer must be that same BodyProxy for the two to compare equal.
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
    // Bullet keeps plain pointers to these parts without owning them, so each is made before its
    // user and must outlive it.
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
    // Everything leaves the world before the proxies that own the Bullet objects are deleted.
    // Clearing proxy_ keeps surviving components from using a freed proxy, since ~Collider() and
    // shapeChanged() test it.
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

void PhysicsWorld::setGravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    // Bullet's own setGravity() also writes to active bodies, so a body with useGravity() off has
    // to be put back to zero. Bodies not built yet are skipped.
    for (BodyProxy* b : bodies_)
        if (b->body && !b->kinematic)
            b->body->setGravity(b->rb->useGravity() ? toBt(g) : btVector3(0, 0, 0));
}

}  // namespace wf::physics_detail
