/*
 * Finds the followed object and supplies the easing and heading maths for the follow cameras.
 */
#include "platform/kits/CameraFollow.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"

namespace wf::camerafollow {

float easing(float damping, float dt) {
    // Exponential decay makes the result independent of how time is cut up: damping 3 over 0.1 s
    // closes about 26% of the gap, in one step or in two.
    return damping <= 0 ? 1.0f : 1.0f - std::exp(-damping * dt);
}

float yawOf(Vec3 forward) {
    return std::atan2(forward.x, forward.z) * kRad2Deg;
}

GameObject* followed(Ref<GameObject>& target, const std::string& tag, const GameObject& self) {
    // The found object is stored in target, so the search is not repeated while it stays valid.
    if (!target && !tag.empty()) target = Engine::current().findWithTag(tag);
    GameObject* t = target.get();
    return t == &self ? nullptr : t;
}

}  // namespace wf::camerafollow
