#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Physics.h"

namespace wf {

class GameObject;
namespace physics_detail {
class PhysicsWorld;
}

// The physics service of one engine: steps the bodies after each fixed step's hooks, keeps
// static and kinematic colliders where their transforms are, writes dynamic bodies back to
// their transforms and reports trigger contacts that began or ended during the step.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    void sceneActivated(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void fixedStep(float dt) override;

    // The same queries as the Physics facade, on this system.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask, QueryTriggers triggers,
                                       const GameObject* ignore = nullptr);
    std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                          float maxDistance, std::uint32_t layerMask,
                                          QueryTriggers triggers,
                                          const GameObject* ignore = nullptr);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                         QueryTriggers triggers);
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);
    void syncTransforms();

    // Number of trigger contacts currently open (for tools and tests).
    std::size_t openContactCount() const;

    physics_detail::PhysicsWorld& world() { return *world_; }
    // The physics system of the engine running this object's scene, or null.
    static PhysicsSystem* of(const GameObject& object);

private:
    std::unique_ptr<physics_detail::PhysicsWorld> world_;
};

}  // namespace wf
