/*
 * Places the camera on a circle round the car and turns it to face the car. The camera's heading
 * is worked out from its present position in every call, so no angle is stored between frames, and
 * moving the camera by other means simply gives a new starting point. Both lateUpdate and snap go
 * through follow and differ only in the shares of the gap they close.
 */
#include "platform/kits/CarFollowCamera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/kits/CameraFollow.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

using camerafollow::easing;
using camerafollow::yawOf;

// Eases an angle in degrees the short way round.
float lerpAngle(float from, float to, float t) {
    // The remainder lies within -180 to 180: from 350 to 10 the difference -340 becomes 20, so the
    // camera turns 20 degrees forward instead of 340 back.
    float d = std::remainder(to - from, 360.0f);
    return from + d * t;
}

}  // namespace

void CarFollowCamera::follow(float yawT, float heightT) {
    GameObject* car = camerafollow::followed(target, targetTag, gameObject());
    if (!car) return;
    Transform& me = transform();
    Vec3 carPos = car->transform().position();
    // When the camera is almost straight above or below the car this has no usable heading, and
    // the car's own heading stands in.
    Vec3 toMe = me.position() - carPos;
    // Heading of the camera as seen from the car: behind the car means the same yaw.
    float currentYaw = toMe.x * toMe.x + toMe.z * toMe.z > 1e-8f
                           ? yawOf(-toMe)
                           : yawOf(car->transform().forward());
    float yaw = lerpAngle(currentYaw, yawOf(car->transform().forward()), yawT);
    float y = mathf::lerp(me.position().y, carPos.y + height, heightT);
    // Distance is applied in full in each call, so only heading and height lag behind the car.
    Vec3 behind = Quat::euler(0, yaw, 0) * Vec3::forward() * distance;
    Vec3 p = carPos - behind;
    p.y = y;
    me.setPosition(p);
    Vec3 look = carPos + Vec3::up() * lookHeight - p;
    // A zero look vector has no direction, so the old rotation stays.
    if (look.sqrMagnitude() > 1e-8f) me.setRotation(Quat::lookRotation(look));
}

void CarFollowCamera::lateUpdate() {
    float dt = Time::deltaTime();
    follow(easing(rotationDamping, dt), easing(heightDamping, dt));
}

void CarFollowCamera::snap() {
    follow(1, 1);
}

void CarFollowCamera::describe(TypeBuilder<CarFollowCamera>& t) {
    t.field("target", &CarFollowCamera::target)
        .field("targetTag", &CarFollowCamera::targetTag)
        .field("distance", &CarFollowCamera::distance)
        .field("height", &CarFollowCamera::height)
        .field("heightDamping", &CarFollowCamera::heightDamping)
        .field("rotationDamping", &CarFollowCamera::rotationDamping)
        .field("lookHeight", &CarFollowCamera::lookHeight)
        .op("snap", &CarFollowCamera::snap);
}

}  // namespace wf
