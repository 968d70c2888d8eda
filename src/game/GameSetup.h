#pragma once
#include <filesystem>

namespace wf {
class Engine;
}

// Registers every component type of the engine and the game (idempotent).
void registerGameTypes();
// Adds the engine services every game scene relies on (physics, animation, navigation).
void installEngineSystems(wf::Engine& engine);
// Starts the ad networks as the game does at launch: reads the ad settings ("ads.json" in
// `dataFolder`, then the environment; see AdSettings.h) and creates the two adapters that live
// for the whole run. The runners call it; tests start networks themselves.
void startAdNetworks(wf::Engine& engine, const std::filesystem::path& dataFolder);
