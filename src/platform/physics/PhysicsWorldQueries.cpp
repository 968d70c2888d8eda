#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RoundShapes.h"

namespace wf::physics_detail {

namespace {

constexpr float kMaxQueryDistance = 1.0e5f;  // longer casts lose all precision in float
// The query grid: metres per cell, the widest object kept in cells (in cells per side), the
// most cells a query visits before it walks the broad phase instead, and the largest grid.
constexpr float kGridCell = 2.0f;
constexpr int kGridWidest = 8;
constexpr int kGridMostVisited = 64;
constexpr long long kGridMostCells = 1 << 20;
// Room around every query box, so that rounding can never leave out what Bullet would test.
constexpr float kGridPad = 0.1f;

int cellOf(float v) {
    return static_cast<int>(std::floor(v / kGridCell));
}

bool inGridRange(const btVector3& lo, const btVector3& hi) {
    constexpr float kFar = 1.0e6f;
    return std::fabs(lo.x()) < kFar && std::fabs(lo.z()) < kFar && std::fabs(hi.x()) < kFar &&
           std::fabs(hi.z()) < kFar;
}

}  // namespace

// Finds the volume behind a Bullet object. A body can hold many volumes, and the child index picks
// one because rebuildBody adds compound children in the order of members. A body using its only
// volume directly has no child index, so -1 falls through to that one member; with several members
// it gives null.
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

bool PhysicsWorld::mayHit(const GridEntry& e, const QueryFilter& f) const {
    if (e.kind == kUserCollider) {
        if (f.mask == Physics::kAllLayers && f.triggers && !f.ignore) return true;
        if (e.onlyTrigger && !f.triggers) return false;
        if (f.ignore && e.onlyObject == f.ignore) return false;
        return (LayerMask::bit(e.onlyObject->layer()) & f.mask) != 0;
    }
    if (e.kind == kUserBody && e.only) return !f.ignore || e.onlyObject != f.ignore;
    return mayHit(e.object, f);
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

// Bullet puts the index of a compound's child in m_triangleIndex and passes no info for a plain
// shape, hence -1.
int childOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

btVector3 worldNormal(const btCollisionObject* o, const btVector3& n, bool normalInWorld) {
    return normalInWorld ? n : o->getWorldTransform().getBasis() * n;
}

// Sphere casts and overlaps answer spheres and capsules in closed form as each object is
// found; Bullet then passes them over. On the broad-phase walk that is done where Bullet asks
// whether it should look at the object at all, which is where its own narrow phase would
// otherwise start. (Rays stay with Bullet: its ray against a round shape is a few millimetres
// and degrees from the exact one, too far to call the same answer, and they cost little.)
struct RoundQuery {
    bool on = false;
    btVector3 from, to;
    btScalar grow = 0;  // the swept sphere's radius
};

const btCollisionObject* objectOf(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject);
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
        // Returning the hit's fraction instead would clip the ray and lose volumes further away.
        return m_closestHitFraction;  // keep looking: we want every hit
    }
};

struct AllSweepHits : FilteredHits<btCollisionWorld::ConvexResultCallback> {
    struct Hit {
        ColliderProxy* c;
        float fraction;
        btVector3 point, normal;
    };
    mutable std::vector<Hit> hits;
    RoundQuery round;
    const std::vector<ColliderProxy*>* inside = nullptr;  // by serial: what the sphere starts in

    using FilteredHits::FilteredHits;
    // Whether the object was answered here, so that Bullet need not sweep against it. A volume
    // the sphere starts in is reported at its start, so a sweep against it would be dropped.
    bool answered(const btCollisionObject* o) const {
        ColliderProxy* whole = world.proxyOf(o, -1);  // the object's only volume, if it has one
        if (whole && inside &&
            std::binary_search(inside->begin(), inside->end(), whole,
                               [](const ColliderProxy* x, const ColliderProxy* y) {
                                   return x->serial < y->serial;
                               }))
            return true;
        RoundShape s;
        if (!round.on || !roundShapeOf(*o, s)) return false;
        RoundHit h;
        if (ColliderProxy* c = wanted(o, -1))
            if (roundSweep(s, round.grow, round.from, round.to, h))
                hits.push_back({c, h.fraction, h.point, h.normal});
        return true;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        return FilteredHits::needsCollision(p) && !answered(objectOf(p));
    }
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

    bool round = false;
    btVector3 center;
    btScalar radius = 0;

    OverlapHits(const PhysicsWorld& w, const btCollisionObject* p,
                const PhysicsWorld::QueryFilter& f, std::vector<ColliderProxy*>& o)
        : FilteredHits(w, f), probe(p), out(o) {}
    // Whether the object was answered here, so that Bullet need not test the pair.
    bool answered(const btCollisionObject* o) const {
        RoundShape s;
        if (!round || !roundShapeOf(*o, s)) return false;
        if (ColliderProxy* c = wanted(o, -1))
            if (roundTouches(s, center, radius)) out.push_back(c);
        return true;
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        return FilteredHits::needsCollision(p) && !answered(objectOf(p));
    }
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

void PhysicsWorld::refreshGrid() {
    QueryGrid& g = grid_;
    g.entries.clear();
    g.wide.clear();
    const btCollisionObjectArray& all = world_->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i)
        if (const auto* p = static_cast<const btDbvtProxy*>(all[i]->getBroadphaseHandle());
            p && p->leaf) {
            const int kind = all[i]->getUserIndex();
            const ColliderProxy* only =
                kind == kUserBody || kind == kUserCollider ? proxyOf(all[i], -1) : nullptr;
            if (kind == kUserBody &&
                static_cast<const BodyProxy*>(all[i]->getUserPointer())->members.size() != 1)
                only = nullptr;
            g.entries.push_back({all[i], p->leaf->volume, kind, only, only ? only->object : nullptr,
                                 only && only->trigger});
        }
    // Cells over the ground the narrow entries cover; the others are tried every time.
    std::vector<int> narrow;
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    for (int e = 0; e < static_cast<int>(g.entries.size()); ++e) {
        const GridEntry& en = g.entries[static_cast<std::size_t>(e)];
        if (!inGridRange(en.volume.Mins(), en.volume.Maxs()) ||
            cellOf(en.volume.Maxs().x()) - cellOf(en.volume.Mins().x()) >= kGridWidest ||
            cellOf(en.volume.Maxs().z()) - cellOf(en.volume.Mins().z()) >= kGridWidest) {
            g.wide.push_back(e);
            continue;
        }
        if (narrow.empty()) {
            x0 = cellOf(en.volume.Mins().x());
            z0 = cellOf(en.volume.Mins().z());
            x1 = cellOf(en.volume.Maxs().x());
            z1 = cellOf(en.volume.Maxs().z());
        } else {
            x0 = std::min(x0, cellOf(en.volume.Mins().x()));
            z0 = std::min(z0, cellOf(en.volume.Mins().z()));
            x1 = std::max(x1, cellOf(en.volume.Maxs().x()));
            z1 = std::max(z1, cellOf(en.volume.Maxs().z()));
        }
        narrow.push_back(e);
    }
    const long long cells = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
    if (cells > kGridMostCells) {  // scattered too far apart for a grid: every entry is wide
        g.wide.insert(g.wide.end(), narrow.begin(), narrow.end());
        narrow.clear();
        x1 = x0 - 1;
        z1 = z0 - 1;
    }
    g.x0 = x0;
    g.z0 = z0;
    g.nx = narrow.empty() ? 0 : x1 - x0 + 1;
    g.nz = narrow.empty() ? 0 : z1 - z0 + 1;
    g.cellStart.assign(static_cast<std::size_t>(g.nx) * g.nz + 1, 0);
    auto eachCell = [&](const GridEntry& en, auto&& fn) {
        for (int z = cellOf(en.volume.Mins().z()); z <= cellOf(en.volume.Maxs().z()); ++z)
            for (int x = cellOf(en.volume.Mins().x()); x <= cellOf(en.volume.Maxs().x()); ++x)
                fn(static_cast<std::size_t>(z - g.z0) * g.nx + (x - g.x0));
    };
    for (int e : narrow)
        eachCell(g.entries[static_cast<std::size_t>(e)],
                 [&](std::size_t c) { ++g.cellStart[c + 1]; });
    for (std::size_t c = 1; c < g.cellStart.size(); ++c) g.cellStart[c] += g.cellStart[c - 1];
    g.items.assign(static_cast<std::size_t>(g.cellStart.back()), 0);
    std::vector<int> fill(g.cellStart.begin(), g.cellStart.end() - 1);
    for (int e : narrow)
        eachCell(g.entries[static_cast<std::size_t>(e)],
                 [&](std::size_t c) { g.items[static_cast<std::size_t>(fill[c]++)] = e; });
    g.seen.assign(g.entries.size(), 0);
    g.query = 0;
    gridStale_ = false;
}

template <class Fn>
bool PhysicsWorld::forEachNear(const btVector3& qlo, const btVector3& qhi, const QueryFilter& f,
                               Fn&& fn) {
    const btVector3 pad(kGridPad, kGridPad, kGridPad);
    const btVector3 lo = qlo - pad, hi = qhi + pad;
    if (!gridOn_ || !inGridRange(lo, hi)) return false;
    const int cx0 = cellOf(lo.x()), cx1 = cellOf(hi.x());
    const int cz0 = cellOf(lo.z()), cz1 = cellOf(hi.z());
    if (static_cast<long long>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kGridMostVisited) return false;
    if (gridStale_) refreshGrid();
    QueryGrid& g = grid_;
    if (++g.query == 0) {
        std::fill(g.seen.begin(), g.seen.end(), 0u);
        g.query = 1;
    }
    auto tryEntry = [&](int e) {
        const auto i = static_cast<std::size_t>(e);
        if (g.seen[i] == g.query) return;
        g.seen[i] = g.query;
        const GridEntry& en = g.entries[i];
        if (en.volume.Mins().x() > hi.x() || en.volume.Maxs().x() < lo.x() ||
            en.volume.Mins().y() > hi.y() || en.volume.Maxs().y() < lo.y() ||
            en.volume.Mins().z() > hi.z() || en.volume.Maxs().z() < lo.z())
            return;
        if (mayHit(en, f)) fn(en);
    };
    for (int e : g.wide) tryEntry(e);
    const int xa = std::max(cx0 - g.x0, 0), xb = std::min(cx1 - g.x0, g.nx - 1);
    const int za = std::max(cz0 - g.z0, 0), zb = std::min(cz1 - g.z0, g.nz - 1);
    for (int z = za; z <= zb; ++z)
        for (int x = xa; x <= xb; ++x) {
            const std::size_t c = static_cast<std::size_t>(z) * g.nx + x;
            for (int k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k)
                tryEntry(g.items[static_cast<std::size_t>(k)]);
        }
    return true;
}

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

// Sorts by distance and keeps the nearest report of each collider: A at 2, B at 3 and A at 5 give
// A at 2 and B at 3. Equal distances go by serial.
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
    // What Bullet's own walk does for each object it finds, for those the grid finds.
    btTransform fromPose(btQuaternion::getIdentity(), from),
        toPose(btQuaternion::getIdentity(), to);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    // The tree's own test of a leaf against the ray, with the same inputs as Bullet's walk.
    btVector3 rayDir = (to - from).normalized();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = rayDir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / rayDir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar lambdaMax = rayDir.dot(to - from);
    if (!forEachNear(lo, hi, cb.filter, [&](const GridEntry& e) {
            btVector3 bounds[2] = {e.volume.Mins(), e.volume.Maxs()};
            btScalar tmin = 1;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) return;
            auto* o = const_cast<btCollisionObject*>(e.object);
            btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(),
                                            o->getWorldTransform(), cb);
        }))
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
                                  std::vector<ColliderProxy*>& out,
                                  const std::vector<const GridEntry*>* near) {
    btSphereShape sphere(std::max(radius, kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(makeTransform(center, Quat::identity()));
    OverlapHits cb(*this, &probe, f, out);
    cb.round = roundOn_;
    cb.center = toBt(center);
    cb.radius = sphere.getRadius();
    btVector3 lo, hi;
    sphere.getAabb(probe.getWorldTransform(), lo, hi);
    std::vector<const GridEntry*> found;
    if (!near && forEachNear(lo, hi, f, [&](const GridEntry& e) { found.push_back(&e); }))
        near = &found;
    // The tree's leaf test and the pair test are what the world's own contact test runs on
    // each object it finds.
    if (near) {
        const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
        for (const GridEntry* e : *near)
            if (Intersect(e->volume, bounds) && !cb.answered(e->object))
                world_->contactPairTest(&probe, const_cast<btCollisionObject*>(e->object), cb);
    } else {
        world_->contactTest(&probe, cb);
    }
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
    // The overlap and the sweep each look for objects near; one look over the box around the
    // whole cast comes first, since most casts (a walker looking just ahead) find nobody
    // there. The box holds both of theirs, with room to spare for rounding. What the grid
    // finds there serves both; without the grid each walks the broad phase.
    const Vec3 end = dir == Vec3{} || !(len > 0) ? origin : origin + dir * len;
    const float pad = std::max(radius, kMinExtent) + 0.1f;
    const Vec3 lo{std::min(origin.x, end.x) - pad, std::min(origin.y, end.y) - pad,
                  std::min(origin.z, end.z) - pad};
    const Vec3 hi{std::max(origin.x, end.x) + pad, std::max(origin.y, end.y) + pad,
                  std::max(origin.z, end.z) + pad};
    std::vector<const GridEntry*> near;
    const bool gridded =
        forEachNear(toBt(lo), toBt(hi), f, [&](const GridEntry& e) { near.push_back(&e); });
    if (gridded ? near.empty() : !anyWanted(lo, hi, f)) return {};
    std::vector<ColliderProxy*> inside;
    overlapProxies(origin, radius, f, inside, gridded ? &near : nullptr);
    std::vector<RawHit> raw;
    for (ColliderProxy* c : inside) raw.push_back({c, 0.0f, origin, -dir});
    if (dir == Vec3{} || !(len > 0)) return finishHits(raw);

    btSphereShape sphere(std::max(radius, kMinExtent));
    AllSweepHits cb(*this, f);
    const btTransform from = makeTransform(origin, Quat::identity());
    const btTransform to = makeTransform(origin + dir * len, Quat::identity());
    cb.round = {roundOn_, from.getOrigin(), to.getOrigin(), sphere.getRadius()};
    cb.inside = &inside;
    if (gridded) {
        // What the world's sweep does: the tree's leaf test against the ray widened by the
        // sphere's bounds, then the sweep against the object.
        btVector3 castLo, castHi, linear, angular;
        btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
        btTransform turn;
        turn.setIdentity();
        turn.setRotation(from.getRotation());
        sphere.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, castLo, castHi);
        const btVector3 step = to.getOrigin() - from.getOrigin();
        const btVector3 rayDir = step.fuzzyZero() ? btVector3(0, 0, 0) : step.normalized();
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = rayDir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / rayDir[i];
            signs[i] = inverse[i] < 0;
        }
        const btScalar lambdaMax = rayDir.dot(step);
        for (const GridEntry* e : near) {
            btVector3 bounds[2] = {e->volume.Mins() - castHi, e->volume.Maxs() - castLo};
            btScalar tmin = 1;
            if (!btRayAabb2(from.getOrigin(), inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
            if (cb.answered(e->object)) continue;
            auto* o = const_cast<btCollisionObject*>(e->object);
            btCollisionWorld::objectQuerySingle(&sphere, from, to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), cb, 0);
        }
    } else {
        world_->convexSweepTest(&sphere, from, to, cb, 0);
    }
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
