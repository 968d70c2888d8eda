/*
 * Makes the animation components known to the type registry by name and gives an engine its
 * animation system.
 */
#include "platform/animation/AnimationTypes.h"

#include <memory>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Figure.h"
#include "platform/animation/FigureAnchor.h"
#include "platform/animation/GroundSpeed.h"
#include "platform/engine/Engine.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void registerAnimationTypes() {
    TypeRegistry::global().add<Animator>("Animator");
    TypeRegistry::global().add<Figure>("Figure");
    TypeRegistry::global().add<FigureAnchor>("FigureAnchor");
    TypeRegistry::global().add<GroundSpeed>("GroundSpeed");
}

void installAnimation(Engine& engine) {
    // With a system already present nothing is added; a second one would start with an empty list
    // beside the one the animators joined.
    if (!engine.system<AnimationSystem>()) engine.addSystem(std::make_unique<AnimationSystem>());
}

}  // namespace wf
