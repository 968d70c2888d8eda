#include "whiskerfield/GameSetup.h"

#include <memory>

#include "ads/AdsTypes.h"
#include "crowd/population/CrowdTypes.h"
#include "fight/FightTypes.h"
#include "fight/ResultsTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/Engine.h"
#include "platform/PlatformTypes.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"

void registerGameTypes() {
    wf::registerPlatformTypes();
    wf::registerPhysicsTypes();
    wf::registerAnimationTypes();
    wf::registerNavigationTypes();
    registerFrontendTypes();
    registerFightTypes();
    registerResultsTypes();
    registerAdsTypes();
    Crowd::registerCrowdTypes();
}

void installEngineSystems(wf::Engine& engine) {
    wf::installPhysics(engine);
    wf::installNavigation(engine);  // before animation: root motion reads this frame's agents
    wf::installAnimation(engine);
    // Hands the ad networks' results from their worker threads to the main thread.
    engine.addSystem(std::make_unique<wf::adsdk::MainThreadPump>());
}
