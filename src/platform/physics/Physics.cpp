/*
 * Forwards static physics calls from game code to the physics system of the current engine. Each
 * call looks that system up again through system() and keeps no state here, so a change of engine
 * takes effect at the next call. With no engine or no physics system, queries return empty results
 * and setters do nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace wf {

PhysicsSystem* Physics::system() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<PhysicsSystem>() : nullptr;
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers,
                                            const GameObject* ignore) {
    PhysicsSystem* s = system();
    return s ? s->raycastAll(origin, direction, maxDistance, layerMask, triggers, ignore)
             : std::vector<RaycastHit>{};
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggers triggers) {
    // Gathers every hit and keeps the first, relying on raycastAll's nearest-first order: hits at
    // 2 and 5 metres give the one at 2. No object is ignored here, so a caster's own volumes can
    // be reported.
    auto hits = raycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    // On a miss the caller's hit is left unwritten, so read it only after true.
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::sphereCastAll(Vec3 origin, float radius, Vec3 direction,
                                               float maxDistance, std::uint32_t layerMask,
                                               QueryTriggers triggers, const GameObject* ignore) {
    PhysicsSystem* s = system();
    return s ? s->sphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, ignore)
             : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggers triggers) {
    PhysicsSystem* s = system();
    return s ? s->overlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

Vec3 Physics::gravity() {
    PhysicsSystem* s = system();
    // Matches the physics world's starting gravity, so callers see the same default with or
    // without a system.
    return s ? s->gravity() : Vec3{0, -9.81f, 0};
}

void Physics::setGravity(Vec3 gravity) {
    if (PhysicsSystem* s = system()) s->setGravity(gravity);
}

void Physics::syncTransforms() {
    if (PhysicsSystem* s = system()) s->syncTransforms();
}

}  // namespace wf
