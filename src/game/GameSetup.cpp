#include "game/GameSetup.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "ads/AdsTypes.h"
#include "crowd/population/CrowdTypes.h"
#include "fight/FightTypes.h"
#include "fight/ResultsTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/setup/PlatformTypes.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "shop/ShopTypes.h"

void registerGameTypes() {
    wf::registerPlatformTypes();
    registerFrontendTypes();
    registerFightTypes();
    registerResultsTypes();
    registerAdsTypes();
    registerShopTypes();
    Crowd::registerCrowdTypes();
}

void installEngineSystems(wf::Engine& engine) {
    wf::installPhysics(engine);
    wf::installNavigation(engine);  // before animation: root motion reads this frame's agents
    wf::installAnimation(engine);
    // Hands the ad networks' results from their worker threads to the main thread.
    engine.addSystem(std::make_unique<wf::adsdk::MainThreadPump>());
}

void startAdNetworks() {
    // The game id is a setting, not a constant in the code.
    const char* id = std::getenv("WHISKERFIELD_ADS_GAME_ID");
    wf::adsdk::PlacementAdNetwork::instance().initialize(
        id && *id ? id : "whiskerfield-desktop", /*testMode=*/true,
        {[] { wf::Log::info("Ad network initialised"); },
         [](wf::adsdk::InitializationError e, const std::string& message) {
             wf::Log::info(std::string("Ad network not initialised: ") + wf::adsdk::toString(e) +
                           " " + message);
         }});
}
