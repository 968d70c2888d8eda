#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// Draws the wheel's turn: the UI children of the wheel (one label per sector) are set round a
// circle by the wheel's z angle, sector i at the pointer (the top) when the angle is
// anglePerItem * i.
class WheelFace : public wf::Component {
public:
    float radius = 110;  // canvas pixels

    void lateUpdate() override;

    static void describe(wf::TypeBuilder<WheelFace>& t);
};
