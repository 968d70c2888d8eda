#include "platform/navigation/NavMeshObstacle.h"

namespace wf {

void NavMeshObstacle::describe(TypeBuilder<NavMeshObstacle>& t) {
    t.field("center", &NavMeshObstacle::center).field("size", &NavMeshObstacle::size);
}

}  // namespace wf
