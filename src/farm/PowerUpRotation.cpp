/*
 * Turns its object a little each frame and, when something tagged "Player" touches it, adds its
 * value to the Counter looked up in start and hides itself.
 */
#include "farm/PowerUpRotation.h"

#include "frontend/Counter.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeRegistry.h"

void PowerUpRotation::describe(wf::TypeBuilder<PowerUpRotation>& t) {
    t.field("rotationSpeed", &PowerUpRotation::rotationSpeed)
        .field("reverse", &PowerUpRotation::reverse)
        .op("SetRotationSpeed", &PowerUpRotation::SetRotationSpeed)
        .op("SetReverse", &PowerUpRotation::SetReverse);
}

void PowerUpRotation::start() {
    if (wf::GameObject* text = gameObject().scene().find("EarningText"))
        _count = text->getComponent<Counter>();
    if (!_count) wf::Log::warning("PowerUpRotation: no Counter on EarningText");
}

// The pick-up turns on the spot so that it catches the eye.
void PowerUpRotation::update() {
    // At the default 99 degrees per second, a frame of 0.02 seconds gives 1.98 degrees, or -1.98
    // with reverse set. Scaling by the frame time keeps the speed the same at any frame rate.
    float step = rotationSpeed * wf::Time::deltaTime() * (reverse ? -1.0f : 1.0f);
    transform().rotate({0, step, 0});
}

void PowerUpRotation::onTriggerEnter(wf::Collider& other) {
    // The active check makes two contacts in one step pay once, since the first one hides the
    // object.
    if (!other.compareTag("Player") || !gameObject().activeInHierarchy()) return;
    if (_count) _count->Count(kValue);
    gameObject().setActive(false);
}
