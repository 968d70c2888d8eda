#pragma once

namespace wf {

class Engine;

// Registers NavMeshSurface, NavMeshObstacle, Terrain and NavMeshAgent. Call once at start-up,
// before scenes load.
void registerNavigationTypes();
// Adds the navigation system to an engine: each scene's mesh is built when it is activated and
// the agents walk every frame. Install it before the animation system (see NavigationSystem).
void installNavigation(Engine& engine);

}  // namespace wf
