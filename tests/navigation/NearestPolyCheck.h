#pragma once
// Compares NavigationSystem::findNearestPoly with Detour's own findNearestPoly on the same mesh,
// box and filter, over points thrown at a mesh: at random over its bounds and beyond, and at its
// polygons' corners and edge midpoints (where neighbours tie), on, above and below the surface.
// Used on small fixtures here and on the shipped town's mesh.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/navigation/NavigationSystem.h"

namespace wf::test {

struct NearestPolyTally {
    int asked = 0;
    int found = 0;
    int differ = 0;
    std::string firstDifference;
};

// Every polygon's corners and edge midpoints, and `randomPoints` random points, each with every
// box and mask below.
inline NearestPolyTally compareNearestPoly(const NavigationSystem& nav, std::uint32_t seed,
                                           int randomPoints) {
    NearestPolyTally tally;
    const dtNavMesh* mesh = nav.detourMesh();
    if (!mesh) return tally;
    struct QueryFree {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    std::unique_ptr<dtNavMeshQuery, QueryFree> plain(dtAllocNavMeshQuery());
    if (dtStatusFailed(plain->init(mesh, 2048))) return tally;

    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    std::vector<Vec3> points, standing;
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh->getTile(t);
        if (!tile || !tile->header) continue;
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], tile->header->bmin[k]);
            hi[k] = std::max(hi[k], tile->header->bmax[k]);
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            for (int i = 0; i < poly.vertCount; ++i) {
                const float* a = &tile->verts[poly.verts[i] * 3];
                const float* b = &tile->verts[poly.verts[(i + 1) % poly.vertCount] * 3];
                points.push_back({a[0], a[1], a[2]});
                points.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
            }
            // Where walkers stand: inside the polygon, on its surface or a little off it.
            Vec3 mid{};
            for (int i = 0; i < poly.vertCount; ++i) {
                const float* a = &tile->verts[poly.verts[i] * 3];
                mid = mid + Vec3{a[0], a[1], a[2]} * (1.0f / static_cast<float>(poly.vertCount));
            }
            standing.push_back(mid);
            if (poly.vertCount > 0) {
                const float* a = &tile->verts[poly.verts[0] * 3];
                standing.push_back(mid + (Vec3{a[0], a[1], a[2]} - mid) * 0.9f);
            }
        }
    }
    std::uint32_t s = seed;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    // Corners and midpoints exactly, nudged sideways, and at heights round the climb.
    const size_t exact = points.size();
    for (size_t i = 0; i < exact; ++i) {
        const Vec3 p = points[i];
        const float dy[] = {0.3f, -0.3f, 0.45f, -2.0f, 3.0f};
        points.push_back(p + Vec3{(next() - 0.5f) * 0.02f, dy[i % 5], (next() - 0.5f) * 0.02f});
    }
    for (size_t i = 0; i < standing.size(); ++i) {
        const float dy[] = {0.0f, 0.05f, -0.1f, 0.3f, -0.4f, 0.9f, 1.6f, -1.2f};
        points.push_back(standing[i] +
                         Vec3{(next() - 0.5f) * 0.2f, dy[i % 6], (next() - 0.5f) * 0.2f});
    }
    for (int i = 0; i < randomPoints; ++i)
        points.push_back({lo[0] - 3 + next() * (hi[0] - lo[0] + 6),
                          lo[1] - 3 + next() * (hi[1] - lo[1] + 6),
                          lo[2] - 3 + next() * (hi[2] - lo[2] + 6)});

    // The boxes the game asks with: samples of 1 and 5 m, an agent joining, a height under a
    // point; one turned inside out; and the masks of one area, another, every area.
    const Vec3 boxes[] = {
        {1, 1, 1}, {5, 5, 5}, {0.3f, 0.3f, 0.3f}, {1, 2, 1}, {0.25f, 1000, 0.25f}, {1, -0.5f, 1}};
    const int masks[] = {-1, 1 << 0, 1 << 1};
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3 p = points[i];
        for (const Vec3& box : boxes)
            for (int mask : masks) {
                dtQueryFilter filter;
                filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xffff));
                filter.setExcludeFlags(0);
                dtPolyRef want = 0;
                float wantAt[3] = {0, 0, 0};
                plain->findNearestPoly(&p.x, &box.x, &filter, &want, wantAt);
                Vec3 got;
                const unsigned int ref = nav.findNearestPoly(p, box, mask, got);
                ++tally.asked;
                if (want) ++tally.found;
                const bool same =
                    ref == want &&
                    (!want || (got.x == wantAt[0] && got.y == wantAt[1] && got.z == wantAt[2]));
                if (same) continue;
                if (tally.differ++ == 0) {
                    char buf[320];
                    std::snprintf(buf, sizeof(buf),
                                  "at (%.9g, %.9g, %.9g) box (%g, %g, %g) mask %d: polygon %u "
                                  "(%.9g, %.9g, %.9g), Detour %u (%.9g, %.9g, %.9g)",
                                  p.x, p.y, p.z, box.x, box.y, box.z, mask, ref, got.x, got.y,
                                  got.z, want, wantAt[0], wantAt[1], wantAt[2]);
                    tally.firstDifference = buf;
                }
            }
    }
    return tally;
}

}  // namespace wf::test
