#pragma once

namespace wf {

// Registers the engine layer's own component types (audio, UI, shapes, cameras, tweens) with
// the global type registry, so scenes can name them. Idempotent; call before loading scenes.
void registerPlatformTypes();

}  // namespace wf
