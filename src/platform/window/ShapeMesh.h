#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Shape.h"

namespace wf {

// A triangle mesh for one shape kind at one size, in the object's local space (centred on the
// origin; a plane lies in y = 0). `size` is the shape's bounding box: a capsule of (1, 2, 1) is a
// radius-0.5 capsule two units tall. Every closed mesh is convex, so drawing only the triangles
// that face the camera needs no sorting within one shape.
struct ShapeMesh {
    struct Vertex {
        Vec3 position;
        Vec3 normal;  // outward, unit length
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    bool doubleSided = false;            // planes are seen from both sides

    // How finely the round kinds are faceted: Coarse halves the facets, for things drawn small;
    // Tiny keeps a few, for things a dozen pixels across (a crowd seen from afar).
    enum class Detail { Full, Coarse, Tiny };
    static ShapeMesh build(ShapeKind kind, Vec3 size, Detail detail = Detail::Full);
};

}  // namespace wf
