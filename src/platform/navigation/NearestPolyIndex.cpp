/*
 * Turns the single tile of a Detour mesh into flat lookup tables and answers nearest-polygon
 * queries from them. build() fills the leaf grid, the polygon boxes and the triangle cells, then
 * has buildSole() pick out the polygons nothing overlaps, which needs those boxes. find() settles
 * the boxes it can refuse or dismiss, tries findSole(), and only then gathers candidates, sorts
 * them by how near they could be and measures until none left can win. Both routes take heights
 * from heightOver(). Queries leave the tables alone but share one scratch list, so two threads
 * must not query the same index at once.
 */
#include "platform/navigation/NearestPolyIndex.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace wf {
namespace {

// Side of a cell in the leaf grid. build() turns it into the tree's quantised units: at a
// bvQuantFactor of 5 a cell is 20 units wide.
constexpr float kCellMetres = 4.0f;

// The corners of the tile's detail triangles of polygon `p` (its own vertices among them).
template <class F>
void forEachSurfacePoint(const dtMeshTile& tile, int p, F&& f) {
    const dtPoly& poly = tile.polys[p];
    for (int i = 0; i < poly.vertCount; ++i) f(&tile.verts[poly.verts[i] * 3]);
    if (!tile.detailMeshes) return;
    const dtPolyDetail& pd = tile.detailMeshes[p];
    for (unsigned int j = 0; j < pd.triCount; ++j) {
        // Each detail triangle takes four bytes, three corner indices and a flags byte. An index
        // below vertCount names one of the polygon's own vertices, already visited above; a higher
        // one counts on into the detail vertices, so with 5 vertices index 7 is detail vertex
        // vertBase + 2.
        const unsigned char* t = &tile.detailTris[(pd.triBase + j) * 4];
        for (int k = 0; k < 3; ++k)
            if (t[k] >= poly.vertCount)
                f(&tile.detailVerts[(pd.vertBase + (t[k] - poly.vertCount)) * 3]);
    }
}

}  // namespace

// A null tile_ is what makes ready() false and find() refuse, so the grid sizes and offsets not
// reset here are not read until build() has set them again.
void NearestPolyIndex::clear() {
    mesh_ = nullptr;
    tile_ = nullptr;
    cellStart_.clear();
    cellLeaves_.clear();
    polyBounds_.clear();
    surfaces_.clear();
    surfaceStart_.clear();
    surfaceTris_.clear();
    soleStart_.clear();
    sole_.clear();
    polyQuant_.clear();
    edgeStart_.clear();
    edges_.clear();
    soleCols_ = soleRows_ = 0;
}

// Clears first and sets tile_ only near the end, so a failed build leaves the index not ready
// rather than answering for the previous mesh. The index keeps bare pointers to the mesh and its
// tile, which must outlive it, and copies polygon flags into the leaves, so it has to be built
// again after the mesh or its flags change.
bool NearestPolyIndex::build(const dtNavMesh& mesh) {
    clear();
    const dtMeshTile* only = nullptr;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        // Unused tile slots have no header. A second slot in use ends the build, because a search
        // of one tile could miss a nearer polygon in the other.
        if (!t || !t->header) continue;
        if (only) return false;
        only = t;
    }
    if (!only || !only->bvTree || only->header->bvNodeCount <= 0) return false;
    const dtMeshTile& tile = *only;
    const dtMeshHeader& h = *tile.header;

    // Each polygon's surface lies in this box. It is widened a little so that Detour's rounding
    // when it works out a nearest point can never take that point outside.
    float extent = 0;
    for (int k = 0; k < 3; ++k)
        extent = std::max({extent, std::fabs(h.bmin[k]), std::fabs(h.bmax[k])});
    // Float rounding grows with the size of the coordinates, so the widening does too: a tile
    // reaching out to 1000 gets 0.01 + 0.01 = 0.02.
    const float widen = 0.01f + 1e-5f * extent;
    widen_ = widen;
    polyBounds_.assign(static_cast<size_t>(h.polyCount) * 6, 0);
    for (int p = 0; p < h.polyCount; ++p) {
        float* b = &polyBounds_[static_cast<size_t>(p) * 6];
        // Starts inside out, so that the first point sets both the low and the high corner.
        b[0] = b[1] = b[2] = FLT_MAX;
        b[3] = b[4] = b[5] = -FLT_MAX;
        forEachSurfacePoint(tile, p, [b](const float* v) {
            for (int k = 0; k < 3; ++k) {
                b[k] = std::min(b[k], v[k]);
                b[3 + k] = std::max(b[3 + k], v[k]);
            }
        });
        for (int k = 0; k < 3; ++k) {
            b[k] -= widen;
            b[3 + k] += widen;
        }
    }

    // Triangles by cells of about a metre; a triangle goes into every cell its box (widened a
    // little for rounding) reaches.
    constexpr float kSurfaceCell = 1.0f, kSlack = 1e-3f;
    // Off-mesh connections, and every polygon of a tile without detail meshes, keep the default of
    // 0 columns, which heightOver() takes as "no height here".
    surfaces_.assign(static_cast<size_t>(h.polyCount), Surface{});
    for (int p = 0; tile.detailMeshes && p < h.polyCount; ++p) {
        const dtPoly& poly = tile.polys[p];
        if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        const dtPolyDetail& pd = tile.detailMeshes[p];
        const float* b = &polyBounds_[static_cast<size_t>(p) * 6];
        Surface& sf = surfaces_[static_cast<size_t>(p)];
        sf.minX = b[0];
        sf.minZ = b[2];
        sf.inverseCell = 1.0f / kSurfaceCell;
        // Rounded up so that the cells cover the whole box (3.2 wide gives 4 columns), with at
        // least one so that the clamping below has a valid range.
        sf.cols = std::max(1, static_cast<int>(std::ceil((b[3] - b[0]) / kSurfaceCell)));
        sf.rows = std::max(1, static_cast<int>(std::ceil((b[5] - b[2]) / kSurfaceCell)));
        sf.start = static_cast<std::uint32_t>(surfaceStart_.size());
        std::vector<std::vector<unsigned char>> cells(static_cast<size_t>(sf.cols) * sf.rows);
        // Detour holds triCount in a byte, so `j` fits the unsigned char stored in the cells.
        // Going through the triangles in ascending order keeps each cell's list in Detour's order,
        // on which heightOver() relies where triangles share an edge.
        for (unsigned int j = 0; j < pd.triCount; ++j) {
            const unsigned char* t = &tile.detailTris[(pd.triBase + j) * 4];
            float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
            for (int k = 0; k < 3; ++k) {
                const float* v =
                    t[k] < poly.vertCount
                        ? &tile.verts[poly.verts[t[k]] * 3]
                        : &tile.detailVerts[(pd.vertBase + (t[k] - poly.vertCount)) * 3];
                lo[0] = std::min(lo[0], v[0]);
                hi[0] = std::max(hi[0], v[0]);
                lo[1] = std::min(lo[1], v[2]);
                hi[1] = std::max(hi[1], v[2]);
            }
            // Clamped because a coordinate on the far side can come out one past the end: in 4
            // columns, 4.0 gives index 4 and is put in column 3.
            auto cellOf = [](float at, float from, float inverse, int n) {
                return std::clamp(static_cast<int>(std::floor((at - from) * inverse)), 0, n - 1);
            };
            const int x0 = cellOf(lo[0] - kSlack, sf.minX, sf.inverseCell, sf.cols);
            const int x1 = cellOf(hi[0] + kSlack, sf.minX, sf.inverseCell, sf.cols);
            const int z0 = cellOf(lo[1] - kSlack, sf.minZ, sf.inverseCell, sf.rows);
            const int z1 = cellOf(hi[1] + kSlack, sf.minZ, sf.inverseCell, sf.rows);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    cells[static_cast<size_t>(z) * sf.cols + x].push_back(
                        static_cast<unsigned char>(j));
        }
        // Flattens the cells into one shared array. A cell's triangles run from its own offset to
        // the next one, so the polygon needs one closing offset after its last cell; without it
        // that cell would end at the next polygon's first offset or past the array.
        for (const auto& c : cells) {
            surfaceStart_.push_back(static_cast<std::uint32_t>(surfaceTris_.size()));
            surfaceTris_.insert(surfaceTris_.end(), c.begin(), c.end());
        }
        surfaceStart_.push_back(static_cast<std::uint32_t>(surfaceTris_.size()));
    }

    // At least one unit, since leaf bounds and query boxes are divided by this.
    cell_ = std::max(1, static_cast<int>(kCellMetres * h.bvQuantFactor));
    int maxX = 0, maxZ = 0;
    std::vector<Leaf> leaves;
    for (int n = 0; n < h.bvNodeCount; ++n) {
        const dtBVNode& node = tile.bvTree[n];
        if (node.i < 0) continue;  // an inner node
        Leaf leaf{};
        std::copy(node.bmin, node.bmin + 3, leaf.bmin);
        std::copy(node.bmax, node.bmax + 3, leaf.bmax);
        // The place in the tree's array is the order in which Detour meets the leaves, and find()
        // uses it to settle ties between equally near polygons.
        leaf.order = n;
        leaf.poly = node.i;
        leaf.flags = tile.polys[node.i].flags;
        // The cell of the low corner is the first one the leaf is listed in; find() compares
        // against it to take a leaf only once.
        leaf.cellX = static_cast<unsigned short>(node.bmin[0] / cell_);
        leaf.cellZ = static_cast<unsigned short>(node.bmin[2] / cell_);
        maxX = std::max(maxX, node.bmax[0] / cell_);
        maxZ = std::max(maxZ, node.bmax[2] / cell_);
        leaves.push_back(leaf);
    }
    polyQuant_.assign(static_cast<size_t>(h.polyCount) * 6, 0);
    for (const Leaf& l : leaves)
        if (l.poly >= 0 && l.poly < h.polyCount) {
            unsigned short* q = &polyQuant_[static_cast<size_t>(l.poly) * 6];
            std::copy(l.bmin, l.bmin + 3, q);
            std::copy(l.bmax, l.bmax + 3, q + 3);
        }
    cols_ = maxX + 1;
    rows_ = maxZ + 1;
    // Counted one slot ahead so that the running sum turns counts into starts: cells with 2, 0 and
    // 3 leaves give 0, 2, 0, 3 and then 0, 2, 2, 5, where the last value is the total.
    std::vector<std::uint32_t> count(static_cast<size_t>(cols_) * rows_ + 1, 0);
    auto eachCell = [&](const Leaf& l, auto&& f) {
        for (int z = l.cellZ; z <= l.bmax[2] / cell_; ++z)
            for (int x = l.cellX; x <= l.bmax[0] / cell_; ++x)
                f(static_cast<size_t>(z) * cols_ + x);
    };
    for (const Leaf& l : leaves) eachCell(l, [&](size_t c) { ++count[c + 1]; });
    for (size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
    // Copied before the fill below, which moves each entry of `count` forward as it places leaves
    // and so spoils it as a table of starts.
    cellStart_ = count;
    cellLeaves_.resize(count.back());
    for (const Leaf& l : leaves) eachCell(l, [&](size_t c) { cellLeaves_[count[c]++] = l; });

    mesh_ = &mesh;
    tile_ = only;
    // A polygon's ref is this base with the polygon's index in the low bits, which is why the
    // searches can simply OR the index in.
    base_ = mesh.getPolyRefBase(only);
    buildSole(tile);
    return true;
}

// Lists every ground polygon by cell, derives its inward edge lines, then strikes out both
// polygons of each pair that overlaps seen from above. What remains goes into sole_. It reads
// polyBounds_ and widen_, so build() must have filled them.
void NearestPolyIndex::buildSole(const dtMeshTile& tile) {
    const dtMeshHeader& h = *tile.header;
    constexpr float kSoleCell = 2.0f;
    interiorMargin_ = widen_;
    // Neighbours may share a strip this wide and still count as apart. It has to stay below
    // interiorMargin_: with a margin of 0.02 the strip is at most 0.005, so a point deeper than
    // the margin inside one polygon is still at least 0.015 clear of the other.
    const float overlapTolerance = 0.25f * widen_;
    soleMinX_ = h.bmin[0];
    soleMinZ_ = h.bmin[2];
    soleInverseCell_ = 1.0f / kSoleCell;
    soleCols_ = std::max(1, static_cast<int>(std::ceil((h.bmax[0] - h.bmin[0]) / kSoleCell)));
    soleRows_ = std::max(1, static_cast<int>(std::ceil((h.bmax[2] - h.bmin[2]) / kSoleCell)));
    // The boxes were widened and can reach past the tile's edge, which would give index -1 or one
    // past the last; clamping keeps them in the border cells.
    auto cellRange = [&](const float* b, int& x0, int& x1, int& z0, int& z1) {
        auto at = [](float v, float from, float inverse, int n) {
            return std::clamp(static_cast<int>(std::floor((v - from) * inverse)), 0, n - 1);
        };
        x0 = at(b[0], soleMinX_, soleInverseCell_, soleCols_);
        x1 = at(b[3], soleMinX_, soleInverseCell_, soleCols_);
        z0 = at(b[2], soleMinZ_, soleInverseCell_, soleRows_);
        z1 = at(b[5], soleMinZ_, soleInverseCell_, soleRows_);
    };
    std::vector<std::vector<int>> cells(static_cast<size_t>(soleCols_) * soleRows_);
    std::vector<bool> ground(static_cast<size_t>(h.polyCount), false);
    for (int p = 0; p < h.polyCount; ++p) {
        if (tile.polys[p].getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
        ground[static_cast<size_t>(p)] = true;
        int x0, x1, z0, z1;
        cellRange(&polyBounds_[static_cast<size_t>(p) * 6], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cells[static_cast<size_t>(z) * soleCols_ + x].push_back(p);
    }

    // Each polygon's edges as lines seen from above: a unit normal pointing inside and an
    // offset. A polygon without area holds no point well inside it and is never alone.
    std::vector<bool> alone = ground;
    edgeStart_.assign(static_cast<size_t>(h.polyCount) + 1, 0);
    for (int p = 0; p < h.polyCount; ++p) {
        edgeStart_[static_cast<size_t>(p)] = static_cast<std::uint32_t>(edges_.size());
        if (!ground[static_cast<size_t>(p)]) continue;
        const dtPoly& poly = tile.polys[p];
        // The mean of the vertices lies inside a convex polygon, so it tells which side of each
        // edge is the inner one.
        float mx = 0, mz = 0;
        for (int i = 0; i < poly.vertCount; ++i) {
            mx += tile.verts[poly.verts[i] * 3] / static_cast<float>(poly.vertCount);
            mz += tile.verts[poly.verts[i] * 3 + 2] / static_cast<float>(poly.vertCount);
        }
        for (int i = 0, j = poly.vertCount - 1; i < poly.vertCount; j = i++) {
            const float* vi = &tile.verts[poly.verts[i] * 3];
            const float* vj = &tile.verts[poly.verts[j] * 3];
            // The edge turned by a right angle. For an edge from (0, 0) to (4, 0) this gives (0,
            // -1) once scaled, with offset 0; a mean at (2, 2) comes out at -2, below the offset,
            // so the normal flips to (0, 1) and the point (1, 3) measures 3 inside.
            float nx = vi[2] - vj[2], nz = vj[0] - vi[0];
            const float len = std::sqrt(nx * nx + nz * nz);
            // Repeated vertices give an edge without direction, which is left out instead of
            // dividing by zero.
            if (!(len > 0)) continue;
            nx /= len;
            nz /= len;
            float c = nx * vi[0] + nz * vi[2];
            if (nx * mx + nz * mz < c) {
                nx = -nx;
                nz = -nz;
                c = -c;
            }
            edges_.push_back({nx, nz, c});
        }
        // Dropping the edges leaves the polygon an empty range. It still takes part in the pair
        // test below, where only the other polygon's edges can then separate the two.
        if (edges_.size() - edgeStart_[static_cast<size_t>(p)] < 3) {
            edges_.resize(edgeStart_[static_cast<size_t>(p)]);
            alone[static_cast<size_t>(p)] = false;
        }
    }
    edgeStart_[static_cast<size_t>(h.polyCount)] = static_cast<std::uint32_t>(edges_.size());

    // Two convex outlines overlap, seen from above, unless some edge's normal separates them;
    // outlines that only touch along an edge (neighbours) are apart within the tolerance.
    auto overlap = [&](int a, int b) {
        auto span = [&](int q, float nx, float nz, float& lo, float& hi) {
            lo = FLT_MAX;
            hi = -FLT_MAX;
            const dtPoly& poly = tile.polys[q];
            for (int k = 0; k < poly.vertCount; ++k) {
                const float* v = &tile.verts[poly.verts[k] * 3];
                const float d = v[0] * nx + v[2] * nz;
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
        };
        auto separates = [&](int by) {
            for (std::uint32_t e = edgeStart_[static_cast<size_t>(by)];
                 e < edgeStart_[static_cast<size_t>(by) + 1]; ++e) {
                float loA, hiA, loB, hiB;
                span(a, edges_[e].nx, edges_[e].nz, loA, hiA);
                span(b, edges_[e].nx, edges_[e].nz, loB, hiB);
                // The length the two outlines share along this normal: spans 0 to 4 and 3.999 to 8
                // share 0.001, within the tolerance, so they count as separated. A negative result
                // is a real gap.
                if (std::min(hiA, hiB) - std::max(loA, loB) <= overlapTolerance) return true;
            }
            return false;
        };
        return !separates(a) && !separates(b);
    };
    // Overlapping polygons have boxes that reach a common cell, so comparing within cells finds
    // every such pair. A pair met again in another cell gives the same result.
    for (const std::vector<int>& c : cells)
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j) {
                const int a = c[i], b = c[j];
                // Skipped only when both are already struck out: a polygon that is itself no
                // longer alone can still rule out one that is.
                if (!alone[static_cast<size_t>(a)] && !alone[static_cast<size_t>(b)]) continue;
                const float* ba = &polyBounds_[static_cast<size_t>(a) * 6];
                const float* bb = &polyBounds_[static_cast<size_t>(b) * 6];
                if (ba[0] > bb[3] || bb[0] > ba[3] || ba[2] > bb[5] || bb[2] > ba[5]) continue;
                if (overlap(a, b))
                    alone[static_cast<size_t>(a)] = alone[static_cast<size_t>(b)] = false;
            }

    // Filled only after all pairs are settled, since a polygon listed in an early cell may be
    // struck out by a pair found in a later one.
    soleStart_.assign(cells.size() + 1, 0);
    for (size_t c = 0; c < cells.size(); ++c) {
        soleStart_[c] = static_cast<std::uint32_t>(sole_.size());
        for (int p : cells[c])
            if (alone[static_cast<size_t>(p)]) sole_.push_back(p);
    }
    soleStart_[cells.size()] = static_cast<std::uint32_t>(sole_.size());
}

// Looks only at the cell under `center`, and writes `ref` and `nearest` only when it returns true,
// so that find() can carry on with both untouched.
bool NearestPolyIndex::findSole(const float* center, const unsigned short* bmin,
                                const unsigned short* bmax, const dtQueryFilter& filter,
                                unsigned int& ref, float* nearest) const {
    const float fx = (center[0] - soleMinX_) * soleInverseCell_;
    const float fz = (center[2] - soleMinZ_) * soleInverseCell_;
    // Checked before the casts, which round toward zero and would put a point just outside the low
    // edge into cell 0.
    if (!(fx >= 0 && fz >= 0)) return false;
    const int cx = static_cast<int>(fx), cz = static_cast<int>(fz);
    if (cx >= soleCols_ || cz >= soleRows_) return false;
    const size_t c = static_cast<size_t>(cz) * soleCols_ + cx;
    for (std::uint32_t i = soleStart_[c]; i < soleStart_[c + 1]; ++i) {
        const int p = sole_[i];
        const float* b = &polyBounds_[static_cast<size_t>(p) * 6];
        if (center[0] < b[0] || center[0] > b[3] || center[2] < b[2] || center[2] > b[5]) continue;
        // Inside by the margin, the point is inside this polygon (Detour's own test cannot
        // say otherwise) and in no other; the rest decides whether this one is the answer or
        // the full search must say what is. Near an edge, the full search decides.
        float inside = FLT_MAX;
        for (std::uint32_t e = edgeStart_[static_cast<size_t>(p)];
             e < edgeStart_[static_cast<size_t>(p) + 1]; ++e)
            inside =
                std::min(inside, edges_[e].nx * center[0] + edges_[e].nz * center[2] - edges_[e].c);
        // Outside this outline, but another polygon of the same cell may hold the point, so the
        // loop goes on. The later refusals return instead, because once the point is in this
        // polygon no other entry of the list can settle it.
        if (inside < 0) continue;
        if (inside <= interiorMargin_) return false;
        const dtPoly& poly = tile_->polys[p];
        // With this polygon filtered out the nearest is some other one beside the point, which
        // only the full search can find.
        if (!(poly.flags & filter.getIncludeFlags()) || (poly.flags & filter.getExcludeFlags()))
            return false;
        // Detour looks at the polygon only when the box reaches its leaf.
        const unsigned short* q = &polyQuant_[static_cast<size_t>(p) * 6];
        if (bmin[0] > q[3] || bmax[0] < q[0] || bmin[1] > q[4] || bmax[1] < q[1] ||
            bmin[2] > q[5] || bmax[2] < q[2])
            return false;
        float height;
        if (!heightOver(p, center, height)) return false;
        // Detour measures this polygon by the height above or below its surface less the climb
        // (0 within the climb). Any other polygon is beside the point, at least `inside` away,
        // so this one wins when that height is less (by the margin, for rounding).
        const float above = dtAbs(center[1] - height) - tile_->header->walkableClimb;
        // With a climb of 0.9 and a point 1.4 above the surface, `above` is 0.5. At 0.6 inside
        // with a margin of 0.02 the sideways distance left is 0.58 and this polygon wins; at 0.5
        // inside it is 0.48 and the full search decides.
        if (above > 0 && !(inside - interiorMargin_ > above)) return false;
        ref = base_ | static_cast<dtPolyRef>(p);
        nearest[0] = center[0];
        nearest[1] = height;
        nearest[2] = center[2];
        return true;
    }
    return false;
}

bool NearestPolyIndex::heightOver(int p, const float* pos, float& height) const {
    const Surface& sf = surfaces_[static_cast<size_t>(p)];
    if (sf.cols == 0) return false;
    const float fx = (pos[0] - sf.minX) * sf.inverseCell, fz = (pos[2] - sf.minZ) * sf.inverseCell;
    if (!(fx >= 0 && fz >= 0)) return false;
    const int x = static_cast<int>(fx), z = static_cast<int>(fz);
    if (x >= sf.cols || z >= sf.rows) return false;
    const dtPoly& poly = tile_->polys[p];
    const dtPolyDetail& pd = tile_->detailMeshes[p];
    const std::uint32_t cell = sf.start + static_cast<std::uint32_t>(z * sf.cols + x);
    // The first triangle that holds the point gives the height, so the result depends on the order
    // build() stored them in.
    for (std::uint32_t i = surfaceStart_[cell]; i < surfaceStart_[cell + 1]; ++i) {
        const unsigned char* t = &tile_->detailTris[(pd.triBase + surfaceTris_[i]) * 4];
        const float* v[3];
        for (int k = 0; k < 3; ++k)
            v[k] = t[k] < poly.vertCount
                       ? &tile_->verts[poly.verts[t[k]] * 3]
                       : &tile_->detailVerts[(pd.vertBase + (t[k] - poly.vertCount)) * 3];
        float h;
        if (dtClosestHeightPointTriangle(pos, v[0], v[1], v[2], h)) {
            height = h;
            return true;
        }
    }
    return false;
}

// A true result with `ref` 0 is a real answer, that nothing is in reach; false means the question
// was refused, and then neither output has been written.
bool NearestPolyIndex::find(const dtNavMeshQuery& query, const float* center,
                            const float* halfExtents, const dtQueryFilter& filter,
                            unsigned int& ref, float* nearest) const {
    if (!tile_ || !dtVisfinite(center) || !dtVisfinite(halfExtents)) return false;
    // A box turned inside out still touches some of the tree's leaves; Detour answers those.
    if (halfExtents[0] < 0 || halfExtents[1] < 0 || halfExtents[2] < 0) return false;
    ref = 0;
    const dtMeshHeader& h = *tile_->header;
    float qmin[3], qmax[3];
    dtVsub(qmin, center, halfExtents);
    dtVadd(qmax, center, halfExtents);
    // Detour looks only in the tiles whose squares the box reaches (as dtNavMesh::calcTileLoc
    // finds them).
    const dtNavMeshParams& grid = *mesh_->getParams();
    // floor rather than a plain cast, which would round -0.5 up to tile 0. With tiles 48 wide from
    // origin 0, a box starting at x = 50 begins in tile 1 and misses a tile at 0, so the answer is
    // "none" without a search.
    const int tx0 = static_cast<int>(std::floor((qmin[0] - grid.orig[0]) / grid.tileWidth));
    const int tz0 = static_cast<int>(std::floor((qmin[2] - grid.orig[2]) / grid.tileHeight));
    const int tx1 = static_cast<int>(std::floor((qmax[0] - grid.orig[0]) / grid.tileWidth));
    const int tz1 = static_cast<int>(std::floor((qmax[2] - grid.orig[2]) / grid.tileHeight));
    if (h.x < tx0 || h.x > tx1 || h.y < tz0 || h.y > tz1) return true;

    // The box clamped to the tile and quantised as the tree's walk does it.
    const float* tbmin = h.bmin;
    const float* tbmax = h.bmax;
    const float qfac = h.bvQuantFactor;
    unsigned short bmin[3], bmax[3];
    // The low side is rounded down to an even number and the high side up to an odd one: at a
    // factor of 5, an offset of 1.5 is 7.5 units and becomes 6 as a low side and 9 as a high side.
    // Other rounding would admit different leaves than Detour does and change some answers.
    for (int k = 0; k < 3; ++k) {
        const float lo = dtClamp(qmin[k], tbmin[k], tbmax[k]) - tbmin[k];
        const float hi = dtClamp(qmax[k], tbmin[k], tbmax[k]) - tbmin[k];
        bmin[k] = static_cast<unsigned short>(static_cast<unsigned short>(qfac * lo) & 0xfffe);
        bmax[k] = static_cast<unsigned short>(static_cast<unsigned short>(qfac * hi + 1) | 1);
    }

    if (findSole(center, bmin, bmax, filter, ref, nearest)) return true;

    // The grid ends at the last cell a leaf reaches, while the box may go on beyond it. Such a box
    // is held to the last column or row, and the overlap test below drops leaves it does not
    // touch.
    const int cx0 = std::min(bmin[0] / cell_, cols_ - 1),
              cx1 = std::min(bmax[0] / cell_, cols_ - 1);
    const int cz0 = std::min(bmin[2] / cell_, rows_ - 1),
              cz1 = std::min(bmax[2] / cell_, rows_ - 1);
    const float climb = h.walkableClimb;
    const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();
    // Cleared but not freed, so repeated queries reuse the memory.
    candidates_.clear();
    for (int cz = cz0; cz <= cz1; ++cz)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t c = static_cast<size_t>(cz) * cols_ + cx;
            for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
                // For a leaf over columns 1 to 3 and a query over columns 2 to 5, the first shared
                // column is max(1, 2) = 2, and the copy in column 3 is passed over.
                const Leaf& l = cellLeaves_[i];
                // A leaf in several of these cells is taken in the first.
                if (cx != std::max<int>(l.cellX, cx0) || cz != std::max<int>(l.cellZ, cz0))
                    continue;
                if (bmin[0] > l.bmax[0] || bmax[0] < l.bmin[0] || bmin[1] > l.bmax[1] ||
                    bmax[1] < l.bmin[1] || bmin[2] > l.bmax[2] || bmax[2] < l.bmin[2])
                    continue;
                // dtQueryFilter::passFilter, which the library does not export.
                if (!(l.flags & include) || (l.flags & exclude)) continue;
                // How near the polygon's surface can be, measured as Detour measures: straight
                // above or below it, less the climb; else straight to it.
                const float* b = &polyBounds_[static_cast<size_t>(l.poly) * 6];
                float gap[3];
                // The distance from the point to the box along each axis, 0 where the point lies
                // within the box's span.
                for (int k = 0; k < 3; ++k) {
                    const float below = b[k] - center[k], beyond = center[k] - b[3 + k];
                    gap[k] = below > 0 ? below : (beyond > 0 ? beyond : 0.0f);
                }
                float bound;
                // With a climb of 0.9 and a gap of 1.4 the bound is 0.5 squared, 0.25. The point
                // may be over the box yet beside the polygon, but the climb is not taken off then,
                // so the true distance is only larger and the bound still holds.
                if (gap[0] == 0 && gap[2] == 0) {
                    const float above = gap[1] - climb;
                    bound = above > 0 ? above * above : 0;
                } else {
                    bound = gap[0] * gap[0] + gap[1] * gap[1] + gap[2] * gap[2];
                }
                candidates_.push_back({bound, l.order, l.poly});
            }
        }
    // Sorted by the same two keys that beaten() compares, which lets the first pass stop at the
    // first candidate that cannot win.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.bound < b.bound || (a.bound == b.bound && a.order < b.order);
    });

    float bestD = FLT_MAX;
    int bestOrder = INT_MAX;
    float best[3] = {0, 0, 0};
    // An equal bound is still worth measuring when the polygon comes earlier in the tree, as it
    // would win the tie.
    auto beaten = [&](float bound, int order) {
        return bound > bestD || (bound == bestD && order > bestOrder);
    };
    auto measure = [&](const Candidate& c, bool inside) {
        const dtPolyRef r = base_ | static_cast<dtPolyRef>(c.poly);
        float closest[3], diff[3];
        bool over = false;
        // Over a polygon Detour's nearest point is the one straight below or above.
        if (inside && heightOver(c.poly, center, closest[1])) {
            closest[0] = center[0];
            closest[2] = center[2];
            over = true;
        } else {
            // Reached for points beside the polygon, and for points inside its outline where no
            // stored triangle gave a height. Detour then sets `over` itself, which decides below
            // whether the climb is taken off.
            query.closestPointOnPoly(r, center, closest, &over);
        }
        dtVsub(diff, center, closest);
        float d;
        if (over) {
            d = dtAbs(diff[1]) - climb;
            d = d > 0 ? d * d : 0;
        } else {
            d = dtVlenSqr(diff);
        }
        // Detour keeps the first strictly nearer one in the tree's order.
        if (d < bestD || (d == bestD && ref && c.order < bestOrder)) {
            bestD = d;
            bestOrder = c.order;
            ref = r;
            dtVcopy(best, closest);
        }
    };
    // Polygons under or over the point first: usually one of them is the answer. A polygon
    // beside the point is nearest at its outline, so the distance to that bounds it too.
    size_t beside = 0;
    // Measures the polygons that hold the point and moves the others to the front of the same
    // list. `beside` never passes the reading position, so no unread candidate is overwritten.
    // Those after the break need no second look, because the best distance only shrinks.
    for (Candidate& c : candidates_) {
        if (beaten(c.bound, c.order)) break;
        const dtPoly& poly = tile_->polys[c.poly];
        float verts[DT_VERTS_PER_POLYGON * 3];
        for (int i = 0; i < poly.vertCount; ++i)
            dtVcopy(&verts[i * 3], &tile_->verts[poly.verts[i] * 3]);
        if (dtPointInPolygon(center, verts, poly.vertCount)) {
            measure(c, true);
            continue;
        }
        float edge[DT_VERTS_PER_POLYGON], along[DT_VERTS_PER_POLYGON];
        dtDistancePtPolyEdgesSqr(center, verts, poly.vertCount, edge, along);
        // The distance to the nearest edge seen from above cannot exceed the true distance, and
        // widen_ is taken off for rounding: a squared edge distance of 4 with 0.02 gives 1.98, a
        // bound of about 3.92. The larger of this and the box's bound is kept.
        const float flat =
            std::max(0.0f, std::sqrt(*std::min_element(edge, edge + poly.vertCount)) - widen_);
        c.bound = std::max(c.bound, flat * flat);
        candidates_[beside++] = c;
    }
    // Tests every candidate instead of stopping at the first beaten one, because the raised bounds
    // are no longer in sorted order.
    for (size_t i = 0; i < beside; ++i)
        if (!beaten(candidates_[i].bound, candidates_[i].order)) measure(candidates_[i], false);
    // `ref` is still 0 if no candidate was measured as nearer, and the caller's `nearest` is then
    // left as it was.
    if (ref) dtVcopy(nearest, best);
    return true;
}

}  // namespace wf
