#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/RaycastHit.h"

namespace wf {

class GameObject;
class PhysicsSystem;

// Whether a query sees trigger volumes.
enum class QueryTriggers { Collide, Ignore };

// Static view of the current engine's physics, for game code. Layer masks hold one bit per
// object layer (bit n = layer n). Casts see the world as of the last fixed step (or the last
// syncTransforms). Without a physics system installed every query answers nothing.
// The casts take an object to pass over: the volumes on that object itself (not on its
// children) are neither tested nor reported, as for a body that casts from inside itself.
struct Physics {
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Every collider the ray crosses within maxDistance metres, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide,
                                              const GameObject* ignore = nullptr);
    // The nearest hit only; false when there is none.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit* hit = nullptr,
                        float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider a sphere of `radius` metres touches while moving maxDistance metres,
    // nearest first. Colliders it overlaps at the start come first, at distance 0, with the
    // origin as point and the reversed direction as normal.
    static std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                 float maxDistance = kInfinity,
                                                 std::uint32_t layerMask = kAllLayers,
                                                 QueryTriggers triggers = QueryTriggers::Collide,
                                                 const GameObject* ignore = nullptr);
    // Colliders overlapping the sphere, in creation order.
    static std::vector<Collider*> overlapSphere(Vec3 center, float radius,
                                                std::uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    // Metres per second squared; the default is (0, -9.81, 0).
    static Vec3 gravity();
    static void setGravity(Vec3 gravity);
    // Pushes every transform moved since the last fixed step into the physics world now, so
    // that queries made before the next step see it.
    static void syncTransforms();

    // The current engine's physics system, or null.
    static PhysicsSystem* system();
};

}  // namespace wf
