#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Object.h"

namespace wf {

class GameObject;

// What the follow cameras share: how they find what they follow and how they ease after it.
namespace camerafollow {

// Frame-rate independent easing: the share of the remaining gap closed in dt seconds.
float easing(float damping, float dt);

// Heading in degrees about the up axis, 0 along +z.
float yawOf(Vec3 forward);

// The object to follow, looked up by tag while none is set; null when there is none or it is
// the camera's own object.
GameObject* followed(Ref<GameObject>& target, const std::string& tag, const GameObject& self);

}  // namespace camerafollow
}  // namespace wf
