#pragma once

namespace wf {
class Engine;
}

// Registers every component type of the engine and the game (idempotent).
void registerGameTypes();
// Adds the engine services every game scene relies on (physics, animation, navigation).
void installEngineSystems(wf::Engine& engine);
// Starts the ad networks as the game does at launch; what they answer is decided by their
// settings (see PlacementAdNetwork.h). The runners call it; tests start networks themselves.
void startAdNetworks();
