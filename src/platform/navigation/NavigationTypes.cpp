/*
 * Puts the navigation component types in the global registry under their class names and gives an
 * engine its navigation system.
 */
#include "platform/navigation/NavigationTypes.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/Terrain.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void registerNavigationTypes() {
    auto& r = TypeRegistry::global();
    r.add<NavMeshSurface>("NavMeshSurface");
    r.add<NavMeshObstacle>("NavMeshObstacle");
    r.add<Terrain>("Terrain");
    r.add<NavMeshAgent>("NavMeshAgent");
}

void installNavigation(Engine& engine) {
    // Looking the system up first makes a repeated install do nothing instead of adding a second
    // one.
    if (!engine.system<NavigationSystem>()) engine.addSystem(std::make_unique<NavigationSystem>());
}

}  // namespace wf
