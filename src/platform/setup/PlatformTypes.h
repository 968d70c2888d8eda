#pragma once

namespace wf {

// Registers every component type of the engine layer with the global type registry, so scenes
// can name them. Idempotent; call before loading scenes.
void registerPlatformTypes();

}  // namespace wf
