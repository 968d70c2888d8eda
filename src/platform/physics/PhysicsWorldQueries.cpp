#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace wf::physics_detail {

namespace {

constexpr float kMaxQueryDistance = 1.0e5f;  // longer casts lose all precision in float

}  // namespace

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

bool PhysicsWorld::accepts(const ColliderProxy& c, const QueryFilter& f) {
    if (c.trigger && !f.triggers) return false;
    if (f.ignore && c.object == f.ignore) return false;
    return (LayerMask::bit(c.object->layer()) & f.mask) != 0;
}

bool PhysicsWorld::mayHit(const btCollisionObject* o, const QueryFilter& f) const {
    if (o->getUserIndex() == kUserCollider) {
        // Unfiltered queries, the usual kind, need not look at the object at all.
        if (f.mask == Physics::kAllLayers && f.triggers && !f.ignore) return true;
        return accepts(*static_cast<const ColliderProxy*>(o->getUserPointer()), f);
    }
    if (o->getUserIndex() == kUserBody) {
        const auto& members = static_cast<const BodyProxy*>(o->getUserPointer())->members;
        // A body made only of the ignored object's volumes is skipped whole; otherwise each
        // child is judged as it is reported.
        return std::any_of(members.begin(), members.end(), [&](const ColliderProxy* m) {
            return !f.ignore || m->object != f.ignore;
        });
    }
    return false;
}

namespace {

// Every query callback filters the same way: by layer mask, by whether triggers count and by
// the object whose own volumes the query passes over.
template <class Callback>
struct FilteredHits : Callback {
    const PhysicsWorld& world;
    PhysicsWorld::QueryFilter filter;

    FilteredHits(const PhysicsWorld& w, const PhysicsWorld::QueryFilter& f) : world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        return world.mayHit(static_cast<const btCollisionObject*>(p->m_clientObject), filter);
    }
    // The collider behind a reported shape, or null when this query does not want it.
    ColliderProxy* wanted(const btCollisionObject* o, int childIndex) const {
        ColliderProxy* c = world.proxyOf(o, childIndex);
        return c && PhysicsWorld::accepts(*c, filter) ? c : nullptr;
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

    OverlapHits(const PhysicsWorld& w, const btCollisionObject* p,
                const PhysicsWorld::QueryFilter& f, std::vector<ColliderProxy*>& o)
        : FilteredHits(w, f), probe(p), out(o) {}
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

bool PhysicsWorld::anyWanted(Vec3 lo, Vec3 hi, const QueryFilter& f) {
    struct Probe : btBroadphaseAabbCallback {
        const PhysicsWorld& world;
        const QueryFilter& filter;
        bool found = false;
        Probe(const PhysicsWorld& w, const QueryFilter& q) : world(w), filter(q) {}
        bool process(const btBroadphaseProxy* p) override {
            if (!found)
                found =
                    world.mayHit(static_cast<const btCollisionObject*>(p->m_clientObject), filter);
            return true;
        }
    } probe(*this, f);
    broadphase_->aabbTest(toBt(lo), toBt(hi), probe);
    return probe.found;
}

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
                                                 std::uint32_t mask, QueryTriggers triggers,
                                                 const GameObject* ignore) {
    flush();
    Vec3 dir = direction.normalized();
    float len = std::min(maxDistance, kMaxQueryDistance);
    if (dir == Vec3{} || !(len > 0)) return {};
    btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    AllRayHits cb(*this, {mask, triggers == QueryTriggers::Collide, ignore});
    world_->rayTest(from, to, cb);
    std::vector<RawHit> raw;
    raw.reserve(cb.hits.size());
    for (auto& h : cb.hits) {
        float d = h.fraction * len;
        raw.push_back({h.c, d, origin + dir * d, toWf(h.normal.normalized())});
    }
    return finishHits(raw);
}

void PhysicsWorld::overlapProxies(Vec3 center, float radius, const QueryFilter& f,
                                  std::vector<ColliderProxy*>& out) {
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(makeTransform(center, Quat::identity()));
    OverlapHits cb(*this, &probe, f, out);
    world_->contactTest(&probe, cb);
    std::sort(out.begin(), out.end(),
              [](const ColliderProxy* x, const ColliderProxy* y) { return x->serial < y->serial; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                    float maxDistance, std::uint32_t mask,
                                                    QueryTriggers triggers,
                                                    const GameObject* ignore) {
    flush();
    const QueryFilter f{mask, triggers == QueryTriggers::Collide, ignore};
    Vec3 dir = direction.normalized();
    float len = std::min(maxDistance, kMaxQueryDistance);
    // The overlap and the sweep each walk the broad phase; one walk over the box around the
    // whole cast comes first, since most casts (a walker looking just ahead) find nobody
    // there. The box holds both of theirs, with room to spare for rounding.
    {
        const Vec3 end = dir == Vec3{} || !(len > 0) ? origin : origin + dir * len;
        const float pad = std::max(radius, kMinExtent) + 0.1f;
        const Vec3 lo{std::min(origin.x, end.x) - pad, std::min(origin.y, end.y) - pad,
                      std::min(origin.z, end.z) - pad};
        const Vec3 hi{std::max(origin.x, end.x) + pad, std::max(origin.y, end.y) + pad,
                      std::max(origin.z, end.z) + pad};
        if (!anyWanted(lo, hi, f)) return {};
    }
    std::vector<ColliderProxy*> inside;
    overlapProxies(origin, radius, f, inside);
    std::vector<RawHit> raw;
    for (ColliderProxy* c : inside) raw.push_back({c, 0.0f, origin, -dir});
    if (dir == Vec3{} || !(len > 0)) return finishHits(raw);

    btSphereShape sphere(std::max(radius, kMinExtent));
    AllSweepHits cb(*this, f);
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
    overlapProxies(center, radius, {mask, triggers == QueryTriggers::Collide, nullptr}, found);
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderProxy* c : found) out.push_back(c->collider);
    return out;
}

}  // namespace wf::physics_detail
