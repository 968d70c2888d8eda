/*
 * Fans one call out to the separate register functions of seven engine modules, object types
 * first.
 */
#include "platform/setup/PlatformTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/kits/KitsTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/objects/ObjectTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/UiTypes.h"

namespace wf {

// Keeps no guard of its own, so the promised idempotence rests on each function called here.
void registerPlatformTypes() {
    registerObjectTypes();
    registerAudioTypes();
    registerUiTypes();
    registerPhysicsTypes();
    registerKitsTypes();
    registerAnimationTypes();
    registerNavigationTypes();
}

}  // namespace wf
