#include "whiskerfield/GameSetup.h"

#include <memory>

#include "ads/AdsTypes.h"
#include "fight/ResultsTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/adsdk/MainThreadQueue.h"

void registerGameTypes() {
    wf::registerPlatformTypes();
    registerFrontendTypes();
    registerResultsTypes();
    registerAdsTypes();
}

void installEngineSystems(wf::Engine& engine) {
    // Hands the ad networks' results from their worker threads to the main thread.
    engine.addSystem(std::make_unique<wf::adsdk::MainThreadPump>());
}
