#include "game/GameSetup.h"

#include <memory>
#include <string>

#include "ads/AdMob.h"
#include "ads/AdsInitializer.h"
#include "ads/AdsTypes.h"
#include "crowd/population/CrowdTypes.h"
#include "farm/FarmTypes.h"
#include "fight/FightTypes.h"
#include "fight/ResultsTypes.h"
#include "frontend/FrontendTypes.h"
#include "platform/adsdk/AdDisplay.h"
#include "platform/adsdk/AdScreen.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/AppStateNotifier.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/setup/PlatformTypes.h"
#include "shop/ShopTypes.h"

void registerGameTypes() {
    wf::registerPlatformTypes();
    registerFrontendTypes();
    registerFightTypes();
    registerResultsTypes();
    registerAdsTypes();
    registerShopTypes();
    registerFarmTypes();
    Crowd::registerCrowdTypes();
}

void installEngineSystems(wf::Engine& engine) {
    wf::installPhysics(engine);
    wf::installNavigation(engine);  // before animation: root motion reads this frame's agents
    wf::installAnimation(engine);
    // Hands the ad networks' results from their worker threads to the main thread.
    engine.addSystem(std::make_unique<wf::adsdk::MainThreadPump>());
    // A full-screen advert's countdown and the game held under it, in a window and headless
    // alike (so a recorded play's replay sees the same frames); a script's close-ad closes it.
    engine.addSystem(std::make_unique<wf::adsdk::AdScreen>(engine));
    engine.service<wf::Input>().setAdvertCloser([] {
        wf::adsdk::AdDisplay& display = wf::adsdk::AdDisplay::global();
        if (!display.showing()) return false;
        display.close();
        return true;
    });
    // The window's focus (or a script's) is the application's state for the ad networks.
    engine.service<wf::Input>().setFocusHandler([](bool focused) {
        wf::adsdk::AppStateNotifier::global().notify(focused ? wf::adsdk::AppState::Foreground
                                                             : wf::adsdk::AppState::Background);
    });
}

void startAdNetworks(wf::Engine& engine, const std::filesystem::path& dataFolder) {
    // What the simulated networks do and the identifiers are settings: "ads.json" in the data
    // folder, then the environment.
    wf::adsdk::AdSettings::configure(dataFolder);
    // The two adapters live for the whole run; copies in scenes relay their buttons to them.
    engine.persistentScene().createObject("AdMob").addComponent<AdMob>();
    engine.persistentScene().createObject("AdsInitializer").addComponent<AdsInitializer>();
}
