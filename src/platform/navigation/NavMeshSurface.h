#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

enum class NavMeshSurfaceShape { Plane, Box };
template <>
struct EnumNames<NavMeshSurfaceShape> {
    static constexpr std::array<const char*, 2> kNames{"Plane", "Box"};
};

// Walkable geometry: the navigation mesh is built from every active surface when the scene
// loads. A plane is a level rectangle of size.x by size.z at the object's height (plus
// center.y); a box is a solid whose top can be walked on. Both follow the object's transform.
// With walkable off the shape only blocks (like a NavMeshObstacle).
//
// The first surface of the scene also gives the build settings: the agent the mesh is made for
// (radius, height, step height and slope, in metres and degrees) and the voxel size.
class NavMeshSurface : public Component {
public:
    NavMeshSurfaceShape shape = NavMeshSurfaceShape::Plane;
    Vec3 center;
    Vec3 size{10, 1, 10};
    bool walkable = true;
    int area = 0;  // 0..15; agents choose the areas they walk on with their area mask

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.25f;  // horizontal voxel; half the agent radius keeps edges accurate
    float cellHeight = 0.1f;

    static void describe(TypeBuilder<NavMeshSurface>& t);
};

}  // namespace wf
