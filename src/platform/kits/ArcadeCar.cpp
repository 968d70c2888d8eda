/*
 * Drives a rigid body as a car by writing its velocity anew in each fixed step. The stored
 * throttle and steering are added to the input axes, then the current velocity is split into a
 * forward and a sideways part. The forward part moves towards a target speed, the sideways part is
 * damped, and their sum goes back with the vertical speed kept, so gravity and jumps still work.
 * The yaw rate comes last because it depends on the new forward speed.
 */
#include "platform/kits/ArcadeCar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void ArcadeCar::awake() {
    body_ = getComponent<Rigidbody>();
    if (!body_) body_ = gameObject().addComponent<Rigidbody>();
    // An arcade car never rolls over: it only turns about the vertical axis.
    body_->setConstraints(body_->constraints().bits | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationZ);
    // Its grip is ours: ground friction against the velocity we set would only add a spin.
    for (Collider* c : gameObject().getComponents<Collider>())
        if (!c->isTrigger()) c->setFriction(0);
}

void ArcadeCar::onEnable() {
    if (GameObject* canvas = controlCanvas.get()) canvas->setActive(true);
}

void ArcadeCar::onDisable() {
    // Inputs are held until changed, so a button held down at this moment would otherwise still
    // drive the car after it is enabled again.
    throttle_ = steer_ = 0;
    if (GameObject* canvas = controlCanvas.get()) canvas->setActive(false);
}

void ArcadeCar::setDriveInput(float throttle, float steer) {
    setThrottle(throttle);
    setSteer(steer);
}

void ArcadeCar::setThrottle(float throttle) {
    throttle_ = std::clamp(throttle, -1.0f, 1.0f);
}
void ArcadeCar::setSteer(float steer) {
    steer_ = std::clamp(steer, -1.0f, 1.0f);
}

void ArcadeCar::fixedUpdate() {
    if (!body_ || body_->destroyRequested()) return;
    float throttle = throttle_;
    float steer = steer_;
    if (useInputAxes) {
        throttle += Input::getAxis(throttleAxis);
        steer += Input::getAxis(steerAxis);
    }
    // Clamped again because the sum of two sources can reach 2, for example a held button plus a
    // pressed key.
    throttle = std::clamp(throttle, -1.0f, 1.0f);
    steer = std::clamp(steer, -1.0f, 1.0f);
    float dt = Time::fixedDeltaTime();

    Vec3 forward = transform().forward();
    // Flattened so that a pitched car still drives along the ground plane at full speed.
    forward.y = 0;
    forward = forward.normalized();
    if (forward == Vec3{}) return;  // pointing straight up or down: nothing sensible to do
    // The forward vector turned a quarter about the up axis: (0, 0, 1) gives (1, 0, 0).
    Vec3 right{forward.z, 0, -forward.x};
    Vec3 v = body_->velocity();
    float along = Vec3::dot(v, forward);
    float side = Vec3::dot(v, right);

    float target = throttle >= 0 ? throttle * maxSpeed : throttle * reverseSpeed;
    float rate = acceleration;
    // With the default values, full reverse at 10 m/s forward has target -6 and opposes the
    // motion, so a 0.02 s step takes off 18 * 0.02 = 0.36 m/s. From standstill the product is 0,
    // which selects plain acceleration.
    if (throttle == 0)
        rate = coastDeceleration;
    else if (along * target < 0)
        rate = braking;
    along = mathf::moveTowards(along, target, rate * dt);
    // At grip 6 a 0.02 s step keeps 0.88 of the slide. The lower bound of 0 stops a large grip or
    // a long step from flipping its direction.
    side *= std::max(0.0f, 1.0f - grip * dt);
    body_->setVelocity(forward * along + right * side + Vec3::up() * v.y);

    // Steering bites with speed, and reverses when backing up.
    float bite = maxSpeed > 0 ? std::min(1.0f, std::fabs(along) / (0.3f * maxSpeed)) : 0.0f;
    // Steering reaches full effect at 30% of maxSpeed: with the defaults that is 6 m/s, so 3 m/s
    // at full steer turns 45 degrees per second and a standing car does not turn.
    float yawRate = steer * turnSpeed * bite * (along < 0 ? -1.0f : 1.0f);
    Vec3 w = body_->angularVelocity();
    body_->setAngularVelocity({w.x, yawRate * kDeg2Rad, w.z});
    speed_ = along;
}

void ArcadeCar::describe(TypeBuilder<ArcadeCar>& t) {
    t.field("maxSpeed", &ArcadeCar::maxSpeed)
        .field("reverseSpeed", &ArcadeCar::reverseSpeed)
        .field("acceleration", &ArcadeCar::acceleration)
        .field("braking", &ArcadeCar::braking)
        .field("coastDeceleration", &ArcadeCar::coastDeceleration)
        .field("turnSpeed", &ArcadeCar::turnSpeed)
        .field("grip", &ArcadeCar::grip)
        .field("useInputAxes", &ArcadeCar::useInputAxes)
        .field("throttleAxis", &ArcadeCar::throttleAxis)
        .field("steerAxis", &ArcadeCar::steerAxis)
        .field("controlCanvas", &ArcadeCar::controlCanvas)
        .op("setThrottle", &ArcadeCar::setThrottle)
        .op("setSteer", &ArcadeCar::setSteer);
}

}  // namespace wf
