#include "whiskerfield/GameSetup.h"

#include "frontend/FrontendTypes.h"
#include "platform/Engine.h"
#include "platform/PlatformTypes.h"

void registerGameTypes() {
    wf::registerPlatformTypes();
    registerFrontendTypes();
}

void installEngineSystems(wf::Engine&) {}
