#pragma once
// Internal to the physics service: the Bullet world and the proxies tying our components to
// Bullet objects. Only the physics sources include this; public headers never do.
// The world's sources go by what they do: PhysicsWorld.cpp (the Bullet objects and what the
// parts share), PhysicsWorldRegistration.cpp, PhysicsWorldBuilding.cpp, PhysicsWorldStepping.cpp,
// PhysicsWorldContacts.cpp (trigger contacts) and PhysicsWorldQueries.cpp.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"

namespace wf {

class GameObject;
class Rigidbody;

namespace physics_detail {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toWf(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toWf(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform makeTransform(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}

// Shapes and casts never get thinner than this.
constexpr float kMinExtent = 1.0e-3f;

// World pose of a collider's volume: the centre offset goes through the object's scale.
void volumePose(const Collider& c, Vec3& pos, Quat& rot);
bool frozen(const Rigidbody& rb, unsigned flag);

// Broadphase groups: static things never pair with static things, triggers pair with all.
enum FilterGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,  // static colliders and kinematic bodies
    kGroupTrigger = 4,
    kGroupAll = 7,
};
// What a Bullet object's user pointer is.
enum UserKind : int { kUserNone = 0, kUserCollider = 1, kUserBody = 2 };

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;  // valid while registered (colliders leave when disabled)
    GameObject* object = nullptr;
    std::uint64_t serial = 0;
    std::size_t index = 0;       // position in PhysicsWorld::colliders_
    BodyProxy* owner = nullptr;  // the body it moves with, if any
    bool member = false;         // a child of the owner's compound shape (solid colliders)
    bool trigger = false;
    bool dirty = true;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;  // triggers and colliders without a body
    bool inWorld = false;
    // Last pose and scale handed to Bullet (members: relative to the body).
    Vec3 pos{};
    Quat rot{};
    Vec3 scale = Vec3::one();
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    std::size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // the shape of a body with no solid collider
    std::vector<ColliderProxy*> members;         // in compound child order
    std::vector<ColliderProxy*> owned;           // the colliders whose owner this is
    bool inWorld = false;
    bool dirty = true;
    bool kinematic = false;
    // One volume on the body's own object is used as the body's shape itself (no compound):
    // the Bullet body then sits at the volume's centre, `offset` away in the object's frame.
    bool direct = false;
    Vec3 offset{};
    Vec3 lastPos{};  // the transform's pose as last read or written by the step
    Quat lastRot{};
    Vec3 stepStartPos{};
    Quat stepStartRot{};

    // Bullet's pose for an object pose, and back.
    btTransform bodyPose(Vec3 p, Quat q) const {
        return btTransform(toBt(q), toBt(direct ? p + q * offset : p));
    }
    void objectPose(const btTransform& t, Vec3& p, Quat& q) const {
        q = toWf(t.getRotation());
        p = toWf(t.getOrigin());
        if (direct) p -= q * offset;
    }
};

// One Bullet object on the query grid, with the volume the broad-phase tree holds for it (it
// may be wider than the object: a moving object's leaf is kept a little larger).
// What the filter looks at is kept beside it, so that a query passes over what it does not want
// without reaching into the Bullet object and the proxies behind it.
struct GridEntry {
    const btCollisionObject* object;
    btDbvtVolume volume;
    int kind;                      // the object's UserKind
    const ColliderProxy* only;     // its one volume, when it has exactly one
    const GameObject* onlyObject;  // that volume's object
    bool onlyTrigger;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Registration, from the components' enable/disable/destroy hooks and setters.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void colliderDestroyed(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void bodyChanged(Rigidbody& rb);

    void step(float dt);
    // Builds what was added or changed since the last step.
    void flush();
    void syncTransforms();
    void setUnloading(bool unloading) { unloading_ = unloading; }

    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t mask, QueryTriggers triggers,
                                       const GameObject* ignore = nullptr);
    std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance, std::uint32_t mask,
                                          QueryTriggers triggers,
                                          const GameObject* ignore = nullptr);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t mask,
                                         QueryTriggers triggers);

    // Whether short queries look on the query grid (the default) or walk the broad-phase
    // trees; both give the same answers, the switch is there to show it.
    void setQueryGrid(bool on) { gridOn_ = on; }
    // Whether sphere casts and overlaps answer spheres and capsules in closed form (the
    // default) or leave them to Bullet's narrow phase like every other shape. The closed form
    // runs Bullet's own sweep with the distances its GJK finds worked out exactly; the two
    // agree to rounding. The switch is there to show it.
    void setClosedForms(bool on) { roundOn_ = on; }

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    std::size_t openContactCount() const { return open_.size(); }

    // What a query wants to see: layers, whether triggers count, and an object whose own
    // volumes are passed over (a body casting from inside itself).
    struct QueryFilter {
        std::uint32_t mask = Physics::kAllLayers;
        bool triggers = true;
        const GameObject* ignore = nullptr;
    };
    // Query helpers, shared with the Bullet callbacks.
    ColliderProxy* proxyOf(const btCollisionObject* o, int childIndex) const;
    // Whether the Bullet object may hold a wanted volume: decided before any narrow phase.
    bool mayHit(const btCollisionObject* o, const QueryFilter& f) const;
    // The same, from what the grid keeps of the object.
    bool mayHit(const GridEntry& e, const QueryFilter& f) const;
    static bool accepts(const ColliderProxy& c, const QueryFilter& f);

private:
    struct OpenContact {
        std::uint64_t a, b;  // serials, a < b
        Ref<Collider> ca, cb;
    };
    struct Touch {
        std::uint64_t a, b;
        Collider* ca;
        Collider* cb;
    };
    struct Event {
        bool enter;
        Ref<Collider> a, b;
    };
    struct RawHit {
        ColliderProxy* c;
        float distance;
        Vec3 point;
        Vec3 normal;
    };

    void markDirty() {
        anyDirty_ = true;
        gridStale_ = true;
    }
    void resolveCollider(ColliderProxy& c);
    void rebuildBody(BodyProxy& b);
    void applyBodyParams(BodyProxy& b);
    void detachMember(ColliderProxy& c);
    void buildStandalone(ColliderProxy& c);
    void removeStandalone(ColliderProxy& c);
    BodyProxy* findOwner(GameObject& o) const;
    void syncBodyIn(BodyProxy& b, float dt);
    void syncBodyOut(BodyProxy& b);
    void syncStandalone(ColliderProxy& c);
    void refreshMemberPoses(BodyProxy& b);
    void collectTouches();
    void reportContacts();
    void deliver(Collider& self, Collider& other, bool enter);
    std::vector<RaycastHit> finishHits(std::vector<RawHit>& raw) const;
    // Whether any Bullet object the filter may want has broad-phase bounds touching the box.
    bool anyWanted(Vec3 lo, Vec3 hi, const QueryFilter& f);
    // The Bullet objects the filter may want whose bounds touch the box, from the query grid;
    // false (and nothing called) when the box covers too much ground for the grid to pay.
    template <class Fn>
    bool forEachNear(const btVector3& lo, const btVector3& hi, const QueryFilter& f, Fn&& fn);
    // Objects the grid found are tested as the tree tests its leaves before Bullet goes on.
    void refreshGrid();
    // `near`, when given, holds every object the overlap may touch (else the grid or the
    // broad phase finds them).
    void overlapProxies(Vec3 center, float radius, const QueryFilter& f,
                        std::vector<ColliderProxy*>& out,
                        const std::vector<const GridEntry*>* near = nullptr);

    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    PairFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<ColliderProxy*> colliders_;
    std::vector<BodyProxy*> bodies_;
    std::vector<OpenContact> open_;  // sorted by (a, b)
    std::vector<Touch> touches_;
    std::vector<Event> events_;
    Vec3 gravity_{0, -9.81f, 0};
    bool anyDirty_ = false;
    bool unloading_ = false;

    // The bounds Bullet holds for every object in its world, on a grid of the ground: short
    // queries (a walker's look ahead) visit a cell or two instead of the broad-phase trees.
    // Rebuilt on the first query after anything was stepped, synced, added, changed or removed.
    struct QueryGrid {
        std::vector<GridEntry> entries;
        std::vector<int> cellStart;  // per cell, into items; one more at the end
        std::vector<int> items;      // entry indices, cell by cell
        std::vector<int> wide;       // entries too wide for the cells, tried by every query
        std::vector<unsigned> seen;  // per entry: the query that last tried it
        unsigned query = 0;
        int x0 = 0, z0 = 0, nx = 0, nz = 0;
    };
    QueryGrid grid_;
    bool gridStale_ = true;
    bool gridOn_ = true;
    bool roundOn_ = true;
};

}  // namespace physics_detail
}  // namespace wf
