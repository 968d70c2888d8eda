/*
 * Measures on each update how far its object is from the nearest navigation mesh edge, and can
 * split a circle into line segments for drawing.
 */
#include "crowd/population/MeasureSpaceAround.h"

#include <cmath>

#include "platform/navigation/NavMesh.h"
#include "platform/reflection/TypeRegistry.h"

void MeasureSpaceAround::update() {
    wf::NavMeshHit hit;
    found = wf::NavMesh::findClosestEdge(transform().position(), &hit);
    // A failed query resets the radius, so an old distance does not linger.
    lastRadius = found ? hit.distance : 0.0f;
}

std::vector<std::pair<wf::Vec3, wf::Vec3>> MeasureSpaceAround::DrawCircle(wf::Vec3 center,
                                                                          float radius,
                                                                          wf::Color /*color*/) {
    std::vector<std::pair<wf::Vec3, wf::Vec3>> lines;
    const float step = 2.0f * wf::kPi / 30.0f;
    wf::Vec3 from = center + wf::Vec3{radius, 0, 0};
    // Each step is 12 degrees and starts where the last one ended; the thirtieth closes the
    // circle.
    for (int k = 1; k <= 30; ++k) {
        const float a = step * static_cast<float>(k);
        const wf::Vec3 to = center + wf::Vec3{radius * std::cos(a), 0, radius * std::sin(a)};
        lines.emplace_back(from, to);
        from = to;
    }
    return lines;
}
