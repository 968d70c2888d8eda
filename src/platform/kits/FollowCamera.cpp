/*
 * Eases the camera towards an offset from its target while turning it to look at a point above the
 * target's origin. desiredPose finds the target and computes the final pose, and moveTowards
 * closes a given share of the gap to it. lateUpdate passes shares that depend on the frame time,
 * and snap passes 1 to arrive at once.
 */
#include "platform/kits/FollowCamera.h"

#include "platform/engine/Engine.h"
#include "platform/kits/CameraFollow.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

using camerafollow::easing;
using camerafollow::yawOf;

}  // namespace

bool FollowCamera::desiredPose(Vec3& position, Quat& rotation) {
    GameObject* t = camerafollow::followed(target, targetTag, gameObject());
    if (!t) return false;
    Vec3 at = t->transform().position();
    // Only the heading is used, so a target that pitches or rolls does not tilt the offset. At
    // heading 90 an offset of (0, 0, -6) becomes (-6, 0, 0), still behind the target.
    Vec3 off =
        offsetFollowsYaw ? Quat::euler(0, yawOf(t->transform().forward()), 0) * offset : offset;
    position = at + off;
    Vec3 look = at + Vec3::up() * lookHeight - position;
    rotation = look.sqrMagnitude() > 1e-8f ? Quat::lookRotation(look) : transform().rotation();
    return true;
}

void FollowCamera::moveTowards(float positionT, float rotationT) {
    Vec3 p;
    Quat q;
    // Must come before target is used below: it also fills target from the tag, and it returns
    // false when there is nothing to follow.
    if (!desiredPose(p, q)) return;
    Transform& me = transform();
    me.setPosition(Vec3::lerp(me.position(), p, positionT));
    // Look at the target from where we are now, eased, so the target stays framed.
    Vec3 look = target->transform().position() + Vec3::up() * lookHeight - me.position();
    // Replaces the rotation meant for the final position, which would aim past the target while
    // the camera is still on its way. That rotation remains only when the camera sits on the look
    // point.
    if (look.sqrMagnitude() > 1e-8f) q = Quat::lookRotation(look);
    me.setRotation(Quat::slerp(me.rotation(), q, rotationT));
}

void FollowCamera::lateUpdate() {
    float dt = Time::deltaTime();
    moveTowards(easing(positionDamping, dt), easing(rotationDamping, dt));
}

void FollowCamera::snap() {
    moveTowards(1, 1);
}

void FollowCamera::describe(TypeBuilder<FollowCamera>& t) {
    t.field("target", &FollowCamera::target)
        .field("targetTag", &FollowCamera::targetTag)
        .field("offset", &FollowCamera::offset)
        .field("offsetFollowsYaw", &FollowCamera::offsetFollowsYaw)
        .field("positionDamping", &FollowCamera::positionDamping)
        .field("rotationDamping", &FollowCamera::rotationDamping)
        .field("lookHeight", &FollowCamera::lookHeight)
        .op("snap", &FollowCamera::snap);
}

}  // namespace wf
