#include "platform/kits/FollowCamera.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/TypeRegistry.h"

namespace wf {
namespace {

// Frame-rate independent easing: the share of the remaining gap closed in dt seconds.
float easing(float damping, float dt) {
    return damping <= 0 ? 1.0f : 1.0f - std::exp(-damping * dt);
}

float yawOf(Vec3 forward) {
    return std::atan2(forward.x, forward.z) * kRad2Deg;
}

}  // namespace

bool FollowCamera::desiredPose(Vec3& position, Quat& rotation) {
    if (!target && !targetTag.empty()) target = Engine::current().findWithTag(targetTag);
    GameObject* t = target.get();
    if (!t || t == &gameObject()) return false;
    Vec3 at = t->transform().position();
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
    if (!desiredPose(p, q)) return;
    Transform& me = transform();
    me.setPosition(Vec3::lerp(me.position(), p, positionT));
    // Look at the target from where we are now, eased, so the target stays framed.
    Vec3 look = target->transform().position() + Vec3::up() * lookHeight - me.position();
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
