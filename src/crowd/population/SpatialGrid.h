#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace Crowd {

// A uniform grid over the ground plane (x, z) of numbered points, built in one go. It only says
// which points may be near a place: a caller measures the points it is handed itself, so a
// search through the grid finds what a walk through every point finds. Points whose position
// is not a finite number are handed to every search.
class SpatialGrid {
public:
    struct Entry {
        int index;  // the caller's number for the point (its position in the caller's list)
        wf::Vec3 position;
    };

    // Replaces the points. Cells are `cell` wide or wider, so that the grid stays small.
    void build(const std::vector<Entry>& points, float cell);
    bool empty() const { return entries_.empty() && odd_.empty(); }

    // Calls f(entry) for every point whose ground distance to `c` may be below `radius`.
    template <class F>
    void forEachNear(wf::Vec3 c, float radius, F&& f) const {
        for (const Entry& e : odd_) f(e);
        if (entries_.empty()) return;
        if (!finite(c) || !(radius < 1e30f)) {
            for (const Entry& e : entries_) f(e);
            return;
        }
        radius = radius * 1.0001f + 1e-3f;  // the rounding of the edges is not a reason to miss

        const int x0 = clampX(cellOf(c.x - radius, minX_)),
                  x1 = clampX(cellOf(c.x + radius, minX_));
        const int z0 = clampZ(cellOf(c.z - radius, minZ_)),
                  z1 = clampZ(cellOf(c.z + radius, minZ_));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) visitCell(x, z, f);
    }

    // Calls f(entry) ring by ring round `c`, nearest cells first. Before each ring it asks
    // more(lowerBound): lowerBound is a ground distance that no point of this ring or any
    // later one is nearer than; the search stops when more() says no or the grid ends.
    template <class F, class More>
    void forEachOutward(wf::Vec3 c, F&& f, More&& more) const {
        for (const Entry& e : odd_) f(e);
        if (entries_.empty()) return;
        if (!finite(c)) {
            for (const Entry& e : entries_) f(e);
            return;
        }
        // A place outside the grid searches from just outside it: the rings' bounds only
        // get smaller that way.
        const int cx = std::clamp(cellOf(c.x, minX_), -1, nx_);
        const int cz = std::clamp(cellOf(c.z, minZ_), -1, nz_);
        // The farthest ring that still meets the grid.
        const int reach = std::max(std::max(cx, nx_ - 1 - cx), std::max(cz, nz_ - 1 - cz));
        for (int k = 0; k <= reach; ++k) {
            const float bound = k <= 1 ? 0.0f : static_cast<float>(k - 1) * cell_;
            if (!more(bound)) return;
            const int xa = std::max(cx - k, 0), xb = std::min(cx + k, nx_ - 1);
            for (int z : {cz - k, cz + k}) {
                if (z >= 0 && z < nz_)
                    for (int x = xa; x <= xb; ++x) visitCell(x, z, f);
                if (k == 0) break;
            }
            if (k == 0) continue;
            const int za = std::max(cz - k + 1, 0), zb = std::min(cz + k - 1, nz_ - 1);
            for (int x : {cx - k, cx + k})
                if (x >= 0 && x < nx_)
                    for (int z = za; z <= zb; ++z) visitCell(x, z, f);
        }
    }

    static bool finite(wf::Vec3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }

private:
    int cellOf(float v, float origin) const {
        const float c = std::floor((v - origin) / cell_);
        // Far outside the grid is as good as just outside it.
        if (c < -1.0f) return -1;
        if (c > 1e6f) return 1000000;
        return static_cast<int>(c);
    }
    int clampX(int x) const { return std::clamp(x, 0, nx_ - 1); }
    int clampZ(int z) const { return std::clamp(z, 0, nz_ - 1); }
    template <class F>
    void visitCell(int x, int z, F& f) const {
        if (x < 0 || z < 0 || x >= nx_ || z >= nz_) return;
        const std::size_t cell = static_cast<std::size_t>(z) * static_cast<std::size_t>(nx_) +
                                 static_cast<std::size_t>(x);
        for (std::uint32_t i = start_[cell]; i < start_[cell + 1]; ++i) f(entries_[i]);
    }

    float cell_ = 1.0f;
    float minX_ = 0.0f, minZ_ = 0.0f;
    int nx_ = 0, nz_ = 0;
    std::vector<std::uint32_t> start_;  // cell -> first entry; one more at the end
    std::vector<Entry> entries_;        // by cell, in the caller's order within a cell
    std::vector<Entry> odd_;            // not finite
};

}  // namespace Crowd
