/*
 * Passes the component's enabled state on to the engine's audio: enabling turns the listener flag
 * on and disabling turns it off, with no count of listeners kept here.
 */
#include "platform/AudioListener.h"

#include "platform/AudioBackend.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace wf {

void AudioListener::describe(TypeBuilder<AudioListener>&) {}

void AudioListener::onEnable() {
    gameObject().scene().engine().audio().setListenerEnabled(true);
}

void AudioListener::onDisable() {
    gameObject().scene().engine().audio().setListenerEnabled(false);
}

}  // namespace wf
