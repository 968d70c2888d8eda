/*
 * Exposes the obstacle's box to reflection under the names "center" and "size".
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void NavMeshObstacle::describe(TypeBuilder<NavMeshObstacle>& t) {
    t.field("center", &NavMeshObstacle::center).field("size", &NavMeshObstacle::size);
}

}  // namespace wf
