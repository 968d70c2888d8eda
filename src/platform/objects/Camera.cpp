/*
 * Describes the camera's fields for reflection and looks up the main camera afresh on each call,
 * caching nothing.
 */
#include "platform/objects/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("clearColor", &Camera::clearColor)
        .field("depth", &Camera::depth);
}

Camera* Camera::main() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    // An object may carry several cameras, so a disabled one does not hide an enabled one beside
    // it or on a later tagged object.
    for (GameObject* o : e->findAllWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace wf
