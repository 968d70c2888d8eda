#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"

namespace wf {

class GameObject;
template <class T>
class TypeBuilder;

// The on-foot camera: keeps its own object (the camera) at an offset from the target and looks
// at it, easing towards that pose after every frame's updates. Disable it to hand the camera to
// something else (a camera animation, the car camera).
class FollowCamera : public Component {
public:
    void lateUpdate() override;
    // Jumps to the followed pose at once (after a teleport or a cut).
    void snap();

    static void describe(TypeBuilder<FollowCamera>& t);

    Ref<GameObject> target;  // followed object; found by targetTag when empty
    std::string targetTag = "Player";
    Vec3 offset{0, 3, -6};          // metres from the target (world axes, or the target's yaw)
    bool offsetFollowsYaw = false;  // turn the offset with the target's heading
    float positionDamping = 6;      // per second; 0 snaps
    float rotationDamping = 10;     // per second; 0 snaps
    float lookHeight = 1;           // metres above the target's origin to look at

private:
    bool desiredPose(Vec3& position, Quat& rotation);
    void moveTowards(float positionT, float rotationT);
};

}  // namespace wf
