#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"

class dtNavMesh;

namespace wf {

class Scene;

// What the mesh is built for, in metres and degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
};

// Triangles in world space with an area per triangle: 0..15 walkable areas, kBlocked for
// geometry that only takes space away.
struct NavMeshGeometry {
    static constexpr int kBlocked = -1;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<int> areas;

    // A quad a-b-c-d (in order round its edge), faced towards `outward`.
    void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, int area);
    // A solid box given by its 8 corners (bit 0: +x, bit 1: +y, bit 2: +z); only faces that
    // point up can be walked on.
    void addBox(const Vec3 (&corners)[8], int area);
    bool empty() const { return tris.empty(); }
};

struct DtNavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, DtNavMeshDeleter>;

// Builds a single-tile Detour mesh with Recast.
class NavMeshBuilder {
public:
    // Walkable geometry of a scene's active NavMeshSurface, NavMeshObstacle and Terrain
    // components; the first surface's settings go to `settings`.
    static NavMeshGeometry collect(Scene& scene, NavMeshBuildSettings& settings);
    // Null when nothing walkable is left; `error` then says why if a build step failed.
    static NavMeshPtr build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                            std::string& error);
};

}  // namespace wf
