/*
 * Enabling or disabling the component sets a single on/off flag on the engine's audio backend,
 * reached through the object's scene. The component holds no settings, so it describes no fields.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void AudioListener::describe(TypeBuilder<AudioListener>&) {}

void AudioListener::onEnable() {
    gameObject().scene().engine().service<AudioBackend>().setListenerEnabled(true);
}

void AudioListener::onDisable() {
    gameObject().scene().engine().service<AudioBackend>().setListenerEnabled(false);
}

}  // namespace wf
