/*
 * Computes a pulsing scale factor from the engine's clock on demand, with no update of its own.
 * play() records the start time, and currentScale() turns the time since then into a point on a
 * cosine wave. Calling play() again restarts the pulse from rest.
 */
#include "platform/ui/UIAnimation.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void UIAnimation::describe(TypeBuilder<UIAnimation>& t) {
    t.field("playAutomatically", &UIAnimation::playAutomatically)
        .field("pulseScale", &UIAnimation::pulseScale)
        .field("pulseSpeed", &UIAnimation::pulseSpeed)
        .op("Play", &UIAnimation::play)
        .op("Stop", &UIAnimation::stop);
}

void UIAnimation::onEnable() {
    if (playAutomatically) play();
}

void UIAnimation::onDisable() {
    playing_ = false;
}

void UIAnimation::play() {
    playing_ = true;
    startedAt_ = gameObject().scene().engine().time().time;
}

void UIAnimation::stop() {
    playing_ = false;
}

float UIAnimation::currentScale() const {
    if (!isPlaying()) return 1.0f;
    double t = gameObject().scene().engine().time().time - startedAt_;
    // The wave runs from 0 to 1 and back once per pulse. At the default settings the scale is 1 at
    // 0 s, 1.1 at 0.5 s and 1 again at 1 s.
    float wave = 0.5f * (1.0f - std::cos(2.0f * kPi * pulseSpeed * static_cast<float>(t)));
    return 1.0f + (pulseScale - 1.0f) * wave;
}

}  // namespace wf
