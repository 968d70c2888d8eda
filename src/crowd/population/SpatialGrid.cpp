/*
 * Builds the grid as a counting sort in three passes: find the bounds, count the points per cell,
 * then place each point. Afterwards the points of cell c lie together in entries_, from start_[c]
 * up to start_[c + 1]. Points that are not finite go to odd_ and take no part in the bounds.
 */
#include "crowd/population/SpatialGrid.h"

namespace Crowd {
namespace {
// More cells than this along one side make the grid bigger than the points it holds.
constexpr int kMaxCellsPerSide = 256;
}  // namespace

void SpatialGrid::build(const std::vector<Entry>& points, float cell) {
    entries_.clear();
    odd_.clear();
    start_.clear();
    nx_ = nz_ = 0;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool any = false;
    for (const Entry& e : points) {
        if (!finite(e.position)) {
            odd_.push_back(e);
            continue;
        }
        const wf::Vec3 p = e.position;
        if (!any) {
            minX = maxX = p.x;
            minZ = maxZ = p.z;
            any = true;
        }
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    if (!any) return;
    const float wide = std::max(maxX - minX, maxZ - minZ);
    // Cells grow when the area is wide: 1000 units with a cell of 1 gives 1000 / 256 = 3.90625.
    // The small minimum keeps the division below from being by zero.
    cell_ = std::max({cell, wide / static_cast<float>(kMaxCellsPerSide), 1e-3f});
    minX_ = minX;
    minZ_ = minZ;
    // The far edge needs a cell of its own: 1000 / 3.90625 + 1 = 257, hence the limit of one more
    // than kMaxCellsPerSide.
    nx_ = std::clamp(static_cast<int>((maxX - minX) / cell_) + 1, 1, kMaxCellsPerSide + 1);
    nz_ = std::clamp(static_cast<int>((maxZ - minZ) / cell_) + 1, 1, kMaxCellsPerSide + 1);
    const std::size_t cells = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(nz_);
    std::vector<std::uint32_t> cellOfEntry;
    cellOfEntry.reserve(points.size());
    start_.assign(cells + 1, 0);
    for (const Entry& e : points) {
        if (!finite(e.position)) continue;
        const std::size_t c = static_cast<std::size_t>(clampZ(cellOf(e.position.z, minZ_))) *
                                  static_cast<std::size_t>(nx_) +
                              static_cast<std::size_t>(clampX(cellOf(e.position.x, minX_)));
        cellOfEntry.push_back(static_cast<std::uint32_t>(c));
        ++start_[c + 1];
    }
    // Turns counts into starting offsets: counts 2, 0, 3 are stored as 0, 2, 0, 3 and become 0, 2,
    // 2, 5.
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    entries_.resize(cellOfEntry.size());
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    std::size_t k = 0;
    for (const Entry& e : points) {
        if (!finite(e.position)) continue;
        // k counts finite points only, in step with cellOfEntry, so both loops must skip the same
        // points.
        entries_[next[cellOfEntry[k++]]++] = e;
    }
}

}  // namespace Crowd
