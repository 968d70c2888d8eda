#pragma once

namespace wf {

class Engine;

// Registers the Animator component type. Call once at start-up, before scenes load.
void registerAnimationTypes();
// Adds the animation system to an engine; its enabled Animators are updated every frame.
void installAnimation(Engine& engine);

}  // namespace wf
