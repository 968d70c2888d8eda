#pragma once
#include <cstdint>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;
struct dtMeshTile;

namespace wf {

// Answers dtNavMeshQuery::findNearestPoly for a one-tile mesh, polygon for polygon and point for
// point, but cheaper. The walkers ask it thousands of times a frame, mostly with a small box
// round a point on the mesh.
//
// Built once per mesh: a grid of square cells over the tile lists, for each cell, the leaves of
// the tile's bounding-volume tree whose (quantised) bounds reach into it, and each polygon keeps
// a box round its detail surface. A query then takes its candidates from the cells its box
// covers, with the tree's own overlap test, instead of walking the tree, and works out the
// nearest point only on candidates whose box could beat the best found so far. Of equally near
// polygons the one first in the tree's order wins, as in Detour.
//
// Most questions are about a point standing on the mesh, well inside one polygon that nothing
// else overlaps. That polygon is then nearer than any other as Detour measures (0 within the
// climb of its surface, and every other polygon lies beside the point), so it is the answer
// whatever the box: such points are answered from a finer grid of those polygons alone,
// without gathering candidates.
class NearestPolyIndex {
public:
    // False (and nothing to answer from) when the mesh is not one tile with a tree.
    bool build(const dtNavMesh& mesh);
    void clear();
    bool ready() const { return tile_ != nullptr; }

    // As findNearestPoly(center, halfExtents, filter, &ref, nearest): ref 0 when no polygon's
    // bounds touch the box; `nearest` is written only when one is found. False when the index
    // cannot answer (not built, or the box is not finite or has a negative side); the caller
    // asks Detour then.
    bool find(const dtNavMeshQuery& query, const float* center, const float* halfExtents,
              const dtQueryFilter& filter, unsigned int& ref, float* nearest) const;

private:
    struct Leaf {
        unsigned short bmin[3], bmax[3];  // the tree's quantised bounds
        unsigned short cellX, cellZ;      // first cell it is listed in
        unsigned short flags;             // the polygon's
        int order;                        // place among the tree's leaves
        int poly;
    };
    // A polygon's detail triangles by square cells over its box: the height under a point is
    // looked for only in the triangles of the point's cell, in their order.
    struct Surface {
        float minX = 0, minZ = 0, inverseCell = 0;
        int cols = 0, rows = 0;
        std::uint32_t start = 0;  // cols * rows + 1 offsets into surfaceTris_, from here
    };
    struct Candidate {
        float bound;  // no nearer than this (squared, as Detour measures)
        int order;
        int poly;
    };

    const dtNavMesh* mesh_ = nullptr;
    const dtMeshTile* tile_ = nullptr;
    unsigned int base_ = 0;  // ref of the tile's polygon 0
    int cell_ = 1;           // quantised units a side
    float widen_ = 0;        // how far the polygons' boxes reach beyond their surface
    int cols_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_;  // cols * rows + 1 offsets into cellLeaves_
    std::vector<Leaf> cellLeaves_;          // each cell's leaves in the tree's order
    std::vector<float> polyBounds_;         // per polygon: min x y z, max x y z, a little widened
    std::vector<Surface> surfaces_;
    std::vector<std::uint32_t> surfaceStart_;
    std::vector<unsigned char> surfaceTris_;
    mutable std::vector<Candidate> candidates_;
    // Polygons that no other polygon overlaps seen from above, by square cells of about two
    // metres over the tile (each listed in every cell its box reaches).
    float soleMinX_ = 0, soleMinZ_ = 0, soleInverseCell_ = 0;
    int soleCols_ = 0, soleRows_ = 0;
    std::vector<std::uint32_t> soleStart_;  // soleCols_ * soleRows_ + 1 offsets into sole_
    std::vector<int> sole_;
    std::vector<unsigned short> polyQuant_;  // per polygon: its leaf's quantised bounds
    // Per ground polygon: its edges as lines seen from above, each a unit normal
    // pointing inside and an offset, so that a point's distance inside is nx * x + nz * z - c.
    struct Edge {
        float nx, nz, c;
    };
    std::vector<std::uint32_t> edgeStart_;  // per polygon, polyCount + 1 offsets into edges_
    std::vector<Edge> edges_;
    float interiorMargin_ = 0;  // how far inside its outline a point must be for the quick answer

    void buildSole(const dtMeshTile& tile);
    // The answer for a point well inside a polygon nothing overlaps, nearer its surface than any
    // other polygon can be; false when the point is not such a one (the full search decides).
    bool findSole(const float* center, const unsigned short* bmin, const unsigned short* bmax,
                  const dtQueryFilter& filter, unsigned int& ref, float* nearest) const;

    // The height of polygon `poly`'s detail surface under `pos` (which its outline holds) as
    // Detour finds it: from the first of its triangles that holds the point. False when none
    // does, or the point is beyond the cells; Detour then measures.
    bool heightOver(int poly, const float* pos, float& height) const;
};

}  // namespace wf
