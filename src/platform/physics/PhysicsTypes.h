#pragma once

namespace wf {

class Engine;

// Registers the collider and rigid body component types (idempotent).
void registerPhysicsTypes();
// Adds the physics service to an engine (once; further calls do nothing).
void installPhysics(Engine& engine);

}  // namespace wf
