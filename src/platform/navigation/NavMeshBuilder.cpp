/*
 * Turns a scene's surfaces, terrains and obstacles into a Detour navigation mesh in two stages.
 * collect gathers them as world-space triangles with one area each and takes the build settings
 * from a surface. build then rasterizes the triangles into voxels with Recast, filters and shrinks
 * the walkable part, traces it into polygons and packs these for Detour. A null mesh has two
 * meanings: error is written when a step failed, and left untouched when there was simply nothing
 * to walk on.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>

#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/Terrain.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace wf {

void DtNavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

void NavMeshGeometry::addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, int area) {
    // Recast reads a triangle's facing from its winding; flip it to face outward.
    Vec3 n = Vec3::cross(b - a, c - a);
    // Swapping b and d reverses the winding while a to c stays the shared diagonal. The test looks
    // at the first triangle only, so both halves of a bent quad are turned together.
    if (Vec3::dot(n, outward) < 0) std::swap(b, d);
    // Indices are offset by the vertices already stored, so this must be read before the new ones
    // are appended.
    int base = static_cast<int>(verts.size() / 3);
    for (Vec3 p : {a, b, c, d}) verts.insert(verts.end(), {p.x, p.y, p.z});
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    // One entry for each of the two triangles; areas has to stay in step with tris.
    areas.insert(areas.end(), {area, area});
}

void NavMeshGeometry::addBox(const Vec3 (&k)[8], int area) {
    Vec3 mid;
    // An eighth of each corner adds up to the centre of the box.
    for (const Vec3& p : k) mid += p * 0.125f;
    // Each face by the corner indices round it.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : kFaces) {
        // The direction from the box centre to the face centre points outward however the box is
        // rotated or mirrored, so the order of the corners in the table need not care about
        // winding.
        Vec3 centre = (k[f[0]] + k[f[1]] + k[f[2]] + k[f[3]]) * 0.25f;
        addQuad(k[f[0]], k[f[1]], k[f[2]], k[f[3]], centre - mid, area);
    }
}

namespace {

void boxCorners(const Transform& t, Vec3 center, Vec3 size, Vec3 (&out)[8]) {
    // Bits 0, 1 and 2 of the index choose the high side in x, y and z: corner 5 is high x, low y,
    // high z. The face table in addBox relies on this numbering.
    for (int i = 0; i < 8; ++i) {
        Vec3 local{center.x + size.x * ((i & 1) ? 0.5f : -0.5f),
                   center.y + size.y * ((i & 2) ? 0.5f : -0.5f),
                   center.z + size.z * ((i & 4) ? 0.5f : -0.5f)};
        out[i] = t.transformPoint(local);
    }
}

}  // namespace

NavMeshGeometry NavMeshBuilder::collect(Scene& scene, NavMeshBuildSettings& settings) {
    NavMeshGeometry g;
    bool first = true;
    for (NavMeshSurface* s : scene.findObjectsOfType<NavMeshSurface>()) {
        if (!s->enabled()) continue;
        // One mesh has one set of build settings, so the first enabled surface decides and later
        // ones add geometry only. With no enabled surface the caller's settings stay as they were.
        if (first) {
            first = false;
            settings = {s->agentRadius, s->agentHeight, s->maxClimb,
                        s->maxSlope,    s->cellSize,    s->cellHeight};
        }
        // Areas are limited to 0..15 because each one becomes a bit of Detour's 16-bit polygon
        // flags.
        int area = s->walkable ? std::clamp(s->area, 0, 15) : NavMeshGeometry::kBlocked;
        const Transform& t = s->transform();
        if (s->shape == NavMeshSurfaceShape::Box) {
            Vec3 k[8];
            boxCorners(t, s->center, s->size, k);
            g.addBox(k, area);
        } else {
            Vec3 c = s->center;
            float hx = s->size.x * 0.5f, hz = s->size.z * 0.5f;
            // A flat shape uses only the x and z size, at the height of its centre, and faces the
            // object's up direction. Turned upside down, it faces down and fails the slope test in
            // build.
            g.addQuad(t.transformPoint({c.x - hx, c.y, c.z - hz}),
                      t.transformPoint({c.x + hx, c.y, c.z - hz}),
                      t.transformPoint({c.x + hx, c.y, c.z + hz}),
                      t.transformPoint({c.x - hx, c.y, c.z + hz}), t.up(), area);
        }
    }
    for (Terrain* tr : scene.findObjectsOfType<Terrain>()) {
        if (!tr->enabled() || tr->size.x <= 0 || tr->size.z <= 0) continue;
        Vec3 o = tr->transform().position();
        // At least two samples a side, since n - 1 is a divisor below. A size of 100 with 11
        // samples gives steps of 10 and 10 by 10 quads.
        int n = std::max(2, tr->resolution);
        float stepX = tr->size.x / static_cast<float>(n - 1);
        float stepZ = tr->size.z / static_cast<float>(n - 1);
        auto at = [&](int i, int j) {
            Vec3 p{o.x + stepX * static_cast<float>(i), 0, o.z + stepZ * static_cast<float>(j)};
            // A sample without a height falls back to the terrain's origin, so the grid has no
            // holes.
            p.y = tr->sampleHeight(p).value_or(o.y);
            return p;
        };
        int area = tr->walkable ? 0 : NavMeshGeometry::kBlocked;
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i)
                g.addQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), Vec3::up(), area);
    }
    for (NavMeshObstacle* ob : scene.findObjectsOfType<NavMeshObstacle>()) {
        if (!ob->enabled()) continue;
        Vec3 k[8];
        boxCorners(ob->transform(), ob->center, ob->size, k);
        // An obstacle is solid geometry that cannot be walked on: its voxels fill the space above
        // the ground there, and its top does not become a floor.
        g.addBox(k, NavMeshGeometry::kBlocked);
    }
    return g;
}

namespace {

// Frees Recast's intermediate results however the build ends.
struct RecastScratch {
    // Any of these may be null when memory runs out; build checks them all before use, and the
    // Recast free functions accept null.
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* mesh = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

NavMeshPtr NavMeshBuilder::build(const NavMeshGeometry& g, const NavMeshBuildSettings& s,
                                 std::string& error) {
    if (g.empty()) return nullptr;
    rcContext ctx(false);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    // The lower bound keeps a zero or negative size from reaching the divisions below.
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = s.maxSlope;
    // Metres become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With cells of 0.3, a height of 2 takes 7 cells, a radius of 0.5 takes 2, and a climb of 0.4
    // allows 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Border edges are split at about 12 metres, counted in cells.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells: isolated regions under 64 cells are dropped, and regions under 400
    // are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    int nv = static_cast<int>(g.verts.size() / 3);
    int nt = static_cast<int>(g.tris.size() / 3);
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    // Room around the geometry so that its outer cells are not the grid's edge, and headroom.
    for (int i : {0, 2}) {
        // Indices 0 and 2 are x and z; the vertical bounds are handled separately below.
        cfg.bmin[i] -= cfg.cs * 2;
        cfg.bmax[i] += cfg.cs * 2;
    }
    // Leaves a standing agent's height of free space above the highest surface.
    cfg.bmax[1] += s.agentHeight;
    // Voxel tops lie up to one cell height above the geometry; starting the grid just under a
    // cell below the lowest point puts surfaces at whole cell heights above it exactly on top.
    cfg.bmin[1] -= cfg.ch * 0.999f;
    // Comes after all changes to the bounds, because the grid's width and height are derived from
    // them.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
    float cosSlope = std::cos(s.maxSlope * kDeg2Rad);
    for (int t = 0; t < nt; ++t) {
        // Blocked triangles keep the null area but are still rasterized, so they take up space
        // without being walkable.
        if (g.areas[static_cast<size_t>(t)] == NavMeshGeometry::kBlocked) continue;
        const float* a = &g.verts[static_cast<size_t>(g.tris[static_cast<size_t>(t * 3)]) * 3];
        const float* b = &g.verts[static_cast<size_t>(g.tris[static_cast<size_t>(t * 3 + 1)]) * 3];
        const float* c = &g.verts[static_cast<size_t>(g.tris[static_cast<size_t>(t * 3 + 2)]) * 3];
        // The upward part of the unit normal is the cosine of the slope, so a limit of 45 degrees
        // needs more than about 0.707. Walls and downward faces fail, which is why the winding set
        // in addQuad matters.
        Vec3 n = Vec3::cross(Vec3{b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                             Vec3{c[0] - a[0], c[1] - a[1], c[2] - a[2]})
                     .normalized();
        // Recast area ids 1..16 stand for our areas 0..15 (0 is Recast's "not walkable").
        if (n.y > cosSlope)
            areas[static_cast<size_t>(t)] =
                static_cast<unsigned char>(g.areas[static_cast<size_t>(t)] + 1);
    }

    RecastScratch r;
    auto failed = [&](const char* step) {
        error = std::string("the navigation mesh could not be built (") + step + ")";
        return nullptr;
    };
    if (!r.solid || !r.chf || !r.contours || !r.mesh || !r.detail) return failed("out of memory");
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch))
        return failed("heightfield");
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *r.solid,
                              cfg.walkableClimb))
        return failed("rasterize");
    // These filters work on the solid voxels and so must run before the compact form is built. The
    // first lets agents step over low bumps, the next removes spans beside drops, and the last
    // removes floors without enough headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return failed("compact heightfield");
    // Shrinks the walkable area by the agent's radius, so that an agent's centre can follow the
    // mesh edge without its body entering a wall. It must precede the regions, which are cut from
    // what remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf)) return failed("erode");
    // The region step grows its regions from this field, so it has to exist first.
    if (!rcBuildDistanceField(&ctx, *r.chf)) return failed("distance field");
    if (!rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("regions");
    if (!rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours))
        return failed("contours");
    if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.mesh))
        return failed("polygons");
    if (r.mesh->npolys == 0) return nullptr;  // everything was eroded or blocked
    // Adds height samples inside the polygons, so that the surface follows uneven ground more
    // closely than the flat polygons do.
    if (!rcBuildPolyMeshDetail(&ctx, *r.mesh, *r.chf, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *r.detail))
        return failed("detail mesh");

    // Polygons carry area k as Detour area k and flag bit k, which agents' area masks select.
    for (int i = 0; i < r.mesh->npolys; ++i) {
        int a = r.mesh->areas[i];
        // Undoes the shift by one made before rasterizing: Recast area 4 becomes area 3 with flag
        // 8. Detour's query filters test these flags, and a polygon with no flag set would be
        // rejected.
        auto ours = static_cast<unsigned char>(std::clamp(a - 1, 0, 15));
        r.mesh->areas[i] = ours;
        r.mesh->flags[i] = static_cast<unsigned short>(1u << ours);
    }

    dtNavMeshCreateParams p;
    // Fields not set below stay zero, which here means no off-mesh links and a single tile at the
    // origin.
    std::memset(&p, 0, sizeof(p));
    p.verts = r.mesh->verts;
    p.vertCount = r.mesh->nverts;
    p.polys = r.mesh->polys;
    p.polyAreas = r.mesh->areas;
    p.polyFlags = r.mesh->flags;
    p.polyCount = r.mesh->npolys;
    p.nvp = r.mesh->nvp;
    p.detailMeshes = r.detail->meshes;
    p.detailVerts = r.detail->verts;
    p.detailVertsCount = r.detail->nverts;
    p.detailTris = r.detail->tris;
    p.detailTriCount = r.detail->ntris;
    // Detour takes these in metres, unlike the cell counts given to Recast.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, r.mesh->bmin);
    rcVcopy(p.bmax, r.mesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The bounding volume tree lets Detour find polygons near a point without testing each one.
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Copies what it needs into one new block, so the Recast results can be freed when this method
    // returns.
    if (!dtCreateNavMeshData(&p, &data, &size)) return failed("Detour data");
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return failed("out of memory");
    }
    // With this flag a successful init passes the data to the mesh, which frees it later. After a
    // failure it still belongs to this method, hence the free below.
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failed("Detour init");
    }
    return mesh;
}

}  // namespace wf
