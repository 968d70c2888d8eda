/*
 * Derives a smoothed ground speed from the change in position between updates and passes it to the
 * Animator. Enabling discards the old measurement, so the first update afterwards only records a
 * position.
 */
#include "platform/animation/GroundSpeed.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void GroundSpeed::describe(TypeBuilder<GroundSpeed>& t) {
    t.field("parameter", &GroundSpeed::parameter)
        .field("smoothSeconds", &GroundSpeed::smoothSeconds)
        .field("teleportSpeed", &GroundSpeed::teleportSpeed);
}

void GroundSpeed::awake() {
    animator_ = gameObject().getComponent<Animator>();
}

void GroundSpeed::onEnable() {
    // Woken somewhere else than it was put to sleep: no stride from there to here.
    measured_ = false;
    speed_ = 0;
    if (animator_ && animator_->hasParameter(parameter)) animator_->setFloat(parameter, 0);
}

void GroundSpeed::update() {
    Vec3 now = transform().position();
    float dt = Time::deltaTime();
    if (!measured_) {
        measured_ = true;
        last_ = now;
        return;
    }
    // `last_` is left alone too, so movement made meanwhile counts in the next step, and nothing
    // is divided by zero.
    if (dt <= 0) return;  // paused: the body keeps its stride
    Vec3 step = now - last_;
    last_ = now;
    float raw = std::sqrt(step.x * step.x + step.z * step.z) / dt;
    if (raw > teleportSpeed) raw = 0;
    // With 0.1 smoothSeconds, a frame of 0.02 closes a fifth of the gap; one of 0.1 or longer
    // closes it whole.
    float k = smoothSeconds > 0 ? std::min(1.0f, dt / smoothSeconds) : 1.0f;
    speed_ += (raw - speed_) * k;
    // Smoothing only creeps towards zero; the cut lets it arrive.
    if (speed_ < 1e-3f) speed_ = 0;
    if (animator_) animator_->setFloat(parameter, speed_);
}

}  // namespace wf
