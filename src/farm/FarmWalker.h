#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// Walks the farm's character with the virtual axes (arrows/WASD and the on-screen stick, added
// together): "Vertical" goes north (+z), "Horizontal" east (+x), as the follow camera looks
// north. The character turns to face where it goes and stays inside the farm's fence.
class FarmWalker : public wf::Component {
public:
    float speed = 7;               // metres per second at full stick
    float turnSpeed = 720;         // degrees per second
    wf::Vec2 boundsMin{-60, -60};  // x and z of the fence's corners
    wf::Vec2 boundsMax{60, 60};
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    void update() override;

    static void describe(wf::TypeBuilder<FarmWalker>& t);
};
