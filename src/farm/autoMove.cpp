/*
 * Each frame moves the object kSpeed units per second along its forward axis, then puts the main
 * camera one further step ahead.
 */
#include "farm/autoMove.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

void autoMove::describe(wf::TypeBuilder<autoMove>&) {}

void autoMove::update() {
    wf::Vec3 step = transform().forward() * (kSpeed * wf::Time::deltaTime());
    transform().translate(step);
    if (wf::Camera* cam = wf::Camera::main())
        cam->transform().setPosition(transform().position() + step);
}
