/*
 * Makes the physics components known to the type registry and gives an engine its PhysicsSystem.
 */
#include "platform/physics/PhysicsTypes.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void registerPhysicsTypes() {
    auto& r = TypeRegistry::global();
    r.add<Collider>("Collider");
    // The shapes name Collider as their base, and their describe() functions list only their own
    // fields.
    r.add<BoxCollider, Collider>("BoxCollider");
    r.add<SphereCollider, Collider>("SphereCollider");
    r.add<CapsuleCollider, Collider>("CapsuleCollider");
    r.add<Rigidbody>("Rigidbody");
}

void installPhysics(Engine& engine) {
    // Checking first keeps an existing system, and the world it owns, in place.
    if (!engine.system<PhysicsSystem>()) engine.addSystem(std::make_unique<PhysicsSystem>());
}

}  // namespace wf
