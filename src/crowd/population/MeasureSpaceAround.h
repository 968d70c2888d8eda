#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// Shows, around its object, how far the walkable area's edge is (an authoring aid: it draws
// nothing in a running game, but the measurement and the circle are there to look at).
class MeasureSpaceAround : public wf::Component {
public:
    // The last measurement: distance to the nearest mesh edge (0 when none was found).
    float lastRadius = 0.0f;
    bool found = false;

    void update() override;
    // The 30 segments of a horizontal circle, as the line pairs a debug drawer would draw.
    static std::vector<std::pair<wf::Vec3, wf::Vec3>> DrawCircle(wf::Vec3 center, float radius,
                                                                 wf::Color color);

    static void describe(wf::TypeBuilder<MeasureSpaceAround>&) {}
};
