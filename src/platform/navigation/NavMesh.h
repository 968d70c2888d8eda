#pragma once
#include <optional>

#include "platform/base/Math.h"

namespace wf {

// The answer of a mesh query.
struct NavMeshHit {
    Vec3 position;
    Vec3 normal;
    float distance = 0;
    int mask = 0;  // area bit of the polygon found
    bool hit = false;
};

// Queries on the active scene's navigation mesh (built from its walkable geometry when the
// scene loads). With no mesh every query answers none. Main thread only.
class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // Whether the active scene has a navigation mesh.
    static bool exists();
    // The mesh point nearest to `point` within `maxDistance` metres (straight-line), over the
    // areas of `areaMask`; false (hit.hit false) when there is none.
    static bool samplePosition(Vec3 point, float maxDistance, NavMeshHit* hit,
                               int areaMask = kAllAreas);
    // The boundary point of the mesh nearest to `point` (the edge of the walkable area around
    // it); hit.distance is the horizontal distance from `point` to it.
    static bool findClosestEdge(Vec3 point, NavMeshHit* hit, int areaMask = kAllAreas);
    // Ground height under `point` (x and z): the Terrain there if there is one, else the
    // navigation mesh's surface there; none when neither covers the point.
    static std::optional<float> terrainHeight(Vec3 point);
    // Builds the mesh again from the active scene (after moving walkable geometry or
    // obstacles); agents are placed on the new mesh where they stand.
    static void rebuild();
};

}  // namespace wf
