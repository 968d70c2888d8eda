/*
 * Turns a named object's capsule volume on or off, searching the scene on each call so no
 * reference is kept.
 */
#include "fight/StrikeVolumes.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/CapsuleCollider.h"

void StrikeVolumes::setEnabled(wf::Scene& scene, const char* name, bool enabled) {
    wf::GameObject* o = scene.find(name);
    auto* volume = o ? o->getComponent<wf::CapsuleCollider>() : nullptr;
    if (volume) volume->setEnabled(enabled);
}
