/*
 * Adds both audio components to the global type registry, each under its class name as a string.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void registerAudioTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
}

}  // namespace wf
