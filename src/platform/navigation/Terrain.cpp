/*
 * Finds the ground height at a world point by bilinear interpolation over a square height grid.
 */
#include "platform/navigation/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.field("size", &Terrain::size)
        .field("resolution", &Terrain::resolution)
        .field("heights", &Terrain::heights)
        .field("walkable", &Terrain::walkable);
}

std::optional<float> Terrain::sampleHeight(Vec3 point) const {
    Vec3 origin = transform().position();
    // A size of zero or less gives -1, which the range test below rejects, so nothing is divided
    // by zero.
    float u = size.x > 0 ? (point.x - origin.x) / size.x : -1;
    float v = size.z > 0 ? (point.z - origin.z) / size.z : -1;
    if (u < 0 || u > 1 || v < 0 || v > 1) return std::nullopt;
    int n = resolution;
    if (n < 2 || heights.size() != static_cast<size_t>(n) * static_cast<size_t>(n)) return origin.y;
    auto at = [&](int i, int j) { return heights[static_cast<size_t>(j * n + i)]; };
    float fx = u * static_cast<float>(n - 1), fz = v * static_cast<float>(n - 1);
    // Stopping at n - 2 keeps the i + 1 sample inside the grid on the far edge: with n = 3 and u =
    // 1, fx is 2, so i = 1 and tx = 1, which yields the last sample.
    int i = std::min(static_cast<int>(fx), n - 2), j = std::min(static_cast<int>(fz), n - 2);
    float tx = fx - static_cast<float>(i), tz = fz - static_cast<float>(j);
    float h = mathf::lerp(mathf::lerp(at(i, j), at(i + 1, j), tx),
                          mathf::lerp(at(i, j + 1), at(i + 1, j + 1), tx), tz);
    return origin.y + h * size.y;
}

}  // namespace wf
