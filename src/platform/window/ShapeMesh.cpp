#include "platform/window/ShapeMesh.h"

#include <algorithm>
#include <cmath>

namespace wf {
namespace {

// Around the vertical axis, and rings from a dome's equator to its pole (sphere, capsule end),
// for the full, the coarse and the tiny mesh.
constexpr int kSegments = 20, kCoarseSegments = 10, kTinySegments = 6;
constexpr int kSphereSteps = 6, kCapsuleSteps = 5, kCoarseSteps = 3, kTinySteps = 2;

void addQuad(ShapeMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, normal});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void buildBox(ShapeMesh& m, Vec3 h) {
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 axis : n) {
        // Two directions across the face; their signs do not matter as nothing culls by winding.
        Vec3 u = std::fabs(axis.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = Vec3::cross(axis, u);
        auto corner = [&](float su, float sv) {
            Vec3 p = axis + u * su + v * sv;
            return Vec3{p.x * h.x, p.y * h.y, p.z * h.z};
        };
        addQuad(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), axis);
    }
}

// A surface of revolution around y: rings of (radius factor, height, normal's vertical part)
// from the bottom to the top, swept with elliptic radii rx, rz.
struct Ring {
    float radius;  // 0..1 of rx/rz
    float y;
    float ny;  // normal's y before normalising; its horizontal part is `radius`-like
    float nr;
};

void sweep(ShapeMesh& m, const std::vector<Ring>& rings, float rx, float rz, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& r : rings) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / segments;
            float c = std::cos(a), sn = std::sin(a);
            Vec3 p{c * r.radius * rx, r.y, sn * r.radius * rz};
            // The outward normal of an ellipse scales its circle normal by the inverse radii.
            Vec3 nrm = Vec3{c * r.nr / std::max(rx, 1e-4f), r.ny, sn * r.nr / std::max(rz, 1e-4f)};
            m.vertices.push_back({p, nrm.normalized()});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
}

void addCap(ShapeMesh& m, float y, float rx, float rz, float ny, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / segments;
        m.vertices.push_back({{std::cos(a) * rx, y, std::sin(a) * rz}, {0, ny, 0}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// Quarter circle from the equator (t = 0) to the pole (t = 1) as rings, for spheres and caps.
void addDome(std::vector<Ring>& rings, float baseY, float height, bool up, int steps) {
    for (int i = 0; i <= steps; ++i) {
        int k = up ? i : steps - i;
        float t = static_cast<float>(k) / steps * kPi * 0.5f;
        float c = std::cos(t), s = std::sin(t);
        float sign = up ? 1.0f : -1.0f;
        // Height scale on the normal keeps flattened domes shaded as their real curve.
        rings.push_back({c, baseY + sign * s * height, sign * s / std::max(height, 1e-4f), c});
    }
}

}  // namespace

ShapeMesh ShapeMesh::build(ShapeKind kind, Vec3 size, Detail detail) {
    ShapeMesh m;
    Vec3 h = size * 0.5f;
    const int segments = detail == Detail::Full     ? kSegments
                         : detail == Detail::Coarse ? kCoarseSegments
                                                    : kTinySegments;
    auto domeSteps = [detail](int full) {
        return detail == Detail::Full ? full : detail == Detail::Coarse ? kCoarseSteps : kTinySteps;
    };
    switch (kind) {
        case ShapeKind::Box:
            buildBox(m, h);
            break;
        case ShapeKind::Plane:
            addQuad(m, {-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}, {0, 1, 0});
            m.doubleSided = true;
            break;
        case ShapeKind::Sphere: {
            const int steps = domeSteps(kSphereSteps);
            std::vector<Ring> rings;
            addDome(rings, 0, h.y, false, steps);
            rings.pop_back();  // the equator is the first ring of the upper dome too
            addDome(rings, 0, h.y, true, steps);
            sweep(m, rings, h.x, h.z, segments);
            break;
        }
        case ShapeKind::Cylinder: {
            std::vector<Ring> rings{{1, -h.y, 0, 1}, {1, h.y, 0, 1}};
            sweep(m, rings, h.x, h.z, segments);
            addCap(m, -h.y, h.x, h.z, -1, segments);
            addCap(m, h.y, h.x, h.z, 1, segments);
            break;
        }
        case ShapeKind::Capsule: {
            // The ends are half-ellipsoids as tall as the narrower radius (at most half the
            // height).
            const int steps = domeSteps(kCapsuleSteps);
            float cap = std::min({h.x, h.z, h.y});
            float body = h.y - cap;
            std::vector<Ring> rings;
            addDome(rings, -body, cap, false, steps);
            addDome(rings, body, cap, true, steps);
            sweep(m, rings, h.x, h.z, segments);
            break;
        }
    }
    return m;
}

}  // namespace wf
