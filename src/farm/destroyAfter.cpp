/*
 * Adds up frame time in timer and, once it reaches destroyTime, asks the scene to destroy the
 * object unless that was already requested.
 */
#include "farm/destroyAfter.h"

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

void destroyAfter::describe(wf::TypeBuilder<destroyAfter>& t) {
    t.field("destroyTime", &destroyAfter::destroyTime).field("timer", &destroyAfter::timer);
}

void destroyAfter::update() {
    timer += wf::Time::deltaTime();
    if (destroyTime <= timer && !gameObject().destroyRequested())
        gameObject().scene().destroy(gameObject());
}
