/*
 * Ties one engine's scene and fixed-step hooks to the physics world it owns, and passes queries
 * and settings straight to that world. Scene hooks only switch the world's unloading flag; bodies
 * advance in fixedStep. The world lives as long as this system, so gravity carries over from scene
 * to scene.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace wf {

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::PhysicsWorld>()) {}

// Defined here because unique_ptr needs the complete PhysicsWorld type to delete it, and the
// header only forward-declares it.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(const GameObject& object) {
    // Goes through the object's own scene rather than the current engine, so an object reaches the
    // system that simulates it even if another engine is current. The object must belong to a
    // scene.
    return object.scene().engine().system<PhysicsSystem>();
}

void PhysicsSystem::sceneActivated(Scene&) {
    // The flag set by sceneUnloading stays on until this call; without it, contact ends in the new
    // scene would stay silent too.
    world_->setUnloading(false);
}

// The scene's colliders leave one by one as it unloads; nobody is told of those contacts ending.
void PhysicsSystem::sceneUnloading(Scene&) {
    world_->setUnloading(true);
}

void PhysicsSystem::fixedStep(float dt) {
    world_->step(dt);
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                  std::uint32_t layerMask, QueryTriggers triggers,
                                                  const GameObject* ignore) {
    return world_->raycastAll(origin, direction, maxDistance, layerMask, triggers, ignore);
}

std::vector<RaycastHit> PhysicsSystem::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                                     float maxDistance, std::uint32_t layerMask,
                                                     QueryTriggers triggers,
                                                     const GameObject* ignore) {
    return world_->sphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers,
                                 ignore);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(Vec3 center, float radius,
                                                    std::uint32_t layerMask,
                                                    QueryTriggers triggers) {
    // The returned pointers don't own their colliders, so don't keep them past a collider's
    // destruction.
    return world_->overlapSphere(center, radius, layerMask, triggers);
}

Vec3 PhysicsSystem::gravity() const {
    return world_->gravity();
}
void PhysicsSystem::setGravity(Vec3 gravity) {
    world_->setGravity(gravity);
}
void PhysicsSystem::syncTransforms() {
    world_->syncTransforms();
}
std::size_t PhysicsSystem::openContactCount() const {
    return world_->openContactCount();
}

}  // namespace wf
