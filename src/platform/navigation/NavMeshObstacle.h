#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// A box (center and size in the object's space) cut out of the navigation mesh: nothing under,
// inside or on top of it is walkable. It carves when the mesh is built (the scene loads, or
// NavMesh::rebuild); moving it afterwards does not move the hole.
class NavMeshObstacle : public Component {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    static void describe(TypeBuilder<NavMeshObstacle>& t);
};

}  // namespace wf
