#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// A slow forward drift that takes the main camera along (the farm's drifting clouds).
class autoMove : public wf::Component {
public:
    static constexpr float kSpeed = 0.2f;

    void update() override;

    static void describe(wf::TypeBuilder<autoMove>& t);
};
