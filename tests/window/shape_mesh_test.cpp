#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/window/ShapeMesh.h"

using wf::ShapeKind;
using wf::ShapeMesh;
using wf::Vec3;

namespace {

// Each round kind at every detail: fewer facets the smaller it is drawn, the same bounds, and
// every triangle's corners on the mesh.
TEST(ShapeMesh, CoarserDetailsKeepTheShapesBoundsWithFewerFacets) {
    const Vec3 size{0.4f, 1.2f, 0.6f};
    for (ShapeKind kind : {ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Cylinder}) {
        size_t before = 0;
        for (ShapeMesh::Detail d :
             {ShapeMesh::Detail::Full, ShapeMesh::Detail::Coarse, ShapeMesh::Detail::Tiny}) {
            SCOPED_TRACE(static_cast<int>(kind) * 10 + static_cast<int>(d));
            const ShapeMesh m = ShapeMesh::build(kind, size, d);
            ASSERT_FALSE(m.indices.empty());
            EXPECT_EQ(m.indices.size() % 3, 0u);
            for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
            if (before) {
                EXPECT_LT(m.indices.size(), before);
            }
            before = m.indices.size();
            Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
            for (const auto& v : m.vertices) {
                low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
                       std::min(low.z, v.position.z)};
                high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                        std::max(high.z, v.position.z)};
                EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-4f);
            }
            // Height and width as asked (a point of every ring lies on the x axis); the depth
            // within the polygon's reach (six sides at the least reach cos 30 degrees).
            EXPECT_NEAR(high.y - low.y, size.y, 1e-4f);
            EXPECT_NEAR(high.x - low.x, size.x, 1e-4f);
            EXPECT_LE(high.z - low.z, size.z + 1e-4f);
            EXPECT_GE(high.z - low.z, 0.86f * size.z);
        }
    }
}

}  // namespace
