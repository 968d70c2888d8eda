#include "fight/CameraFollow.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

void CameraFollow::describe(wf::TypeBuilder<CameraFollow>& t) {
    t.field("target", &CameraFollow::target)
        .field("distanceToTarget", &CameraFollow::distanceToTarget)
        .field("heightOffset", &CameraFollow::heightOffset)
        .field("viewAngle", &CameraFollow::viewAngle)
        .field("AdditionalOffset", &CameraFollow::AdditionalOffset)
        .field("FollowZAxis", &CameraFollow::FollowZAxis)
        .field("DampX", &CameraFollow::DampX)
        .field("DampY", &CameraFollow::DampY)
        .field("DampZ", &CameraFollow::DampZ)
        .field("MinLeft", &CameraFollow::MinLeft)
        .field("MaxRight", &CameraFollow::MaxRight)
        .field("UseWaveAreaCollider", &CameraFollow::UseWaveAreaCollider)
        .field("CurrentAreaCollider", &CameraFollow::CurrentAreaCollider)
        .field("AreaColliderViewOffset", &CameraFollow::AreaColliderViewOffset)
        .op("SetPlayerAsTarget", &CameraFollow::SetPlayerAsTarget);
}

void CameraFollow::SetPlayerAsTarget() {
    if (wf::GameObject* p = gameObject().scene().findWithTag("Player")) target = p;
}

void CameraFollow::start() {
    // A target found here is placed on at once too, so the first frame does not pan in from
    // wherever the scene left the camera.
    if (!target) SetPlayerAsTarget();
    if (!target) return;
    wf::Vec3 t = target->transform().position();
    transform().setPosition({t.x, t.y - heightOffset, t.z + distanceToTarget});
}

float CameraFollow::boundedX(float x, float lower, float upper) {
    // Upper bound first, lower bound last: with the bounds crossed, a target far to the right
    // must not drag the view below the lower bound (the arena's edge).
    if (x > upper) x = upper;
    if (x < lower) x = lower;
    return x;
}

float CameraFollow::lowerBound() {
    if (!CurrentAreaCollider) {
        UseWaveAreaCollider = false;
        return MaxRight;
    }
    if (UseWaveAreaCollider) {
        wf::Transform& area = CurrentAreaCollider->transform();
        return area.transformPoint(CurrentAreaCollider->center()).x + AreaColliderViewOffset;
    }
    return MaxRight;
}

void CameraFollow::update() {
    if (!target) return;
    float lower = lowerBound();
    float dt = wf::Time::deltaTime();
    float kx = wf::mathf::clamp01(DampX * dt);
    float ky = wf::mathf::clamp01(DampY * dt);
    float kz = wf::mathf::clamp01(DampZ * dt);
    wf::Vec3 c = transform().position();
    wf::Vec3 t = target->transform().position();

    float z = FollowZAxis ? c.z + (t.z + distanceToTarget - c.z) * kz : distanceToTarget;
    float x = boundedX(c.x + (t.x - c.x) * kx, lower, MinLeft);
    float y = c.y + (t.y - heightOffset - c.y) * ky;
    transform().setPosition(wf::Vec3{x, y, z} + AdditionalOffset);
    // Only the z part is given; with viewAngle 0 the (zero) quaternion normalises to no turn,
    // which is the straight side view the arena is built for.
    transform().setRotation(wf::Quat{0, 0, viewAngle, 0}.normalized());
}
