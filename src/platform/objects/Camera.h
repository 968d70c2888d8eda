#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// A view into the world for the window to draw.
class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& t);

    // The first enabled camera on an active object tagged "MainCamera" (active scene first,
    // then the objects kept across loads); null when there is none. While an engine is current.
    static Camera* main();

    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;  // higher cameras are drawn over lower ones
};

}  // namespace wf
