/*
 * Exposes the surface's fields to reflection by name: the shape and where it sits, whether it can
 * be walked on and as which area, and the agent and voxel values that steer the mesh build.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) {
    t.field("shape", &NavMeshSurface::shape)
        .field("center", &NavMeshSurface::center)
        .field("size", &NavMeshSurface::size)
        .field("walkable", &NavMeshSurface::walkable)
        .field("area", &NavMeshSurface::area)
        .field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("maxClimb", &NavMeshSurface::maxClimb)
        .field("maxSlope", &NavMeshSurface::maxSlope)
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("cellHeight", &NavMeshSurface::cellHeight);
}

}  // namespace wf
