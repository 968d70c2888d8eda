#include "platform/animation/AnimationTypes.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"

namespace wf {

void registerAnimationTypes() {
    TypeRegistry::global().add<Animator>("Animator");
}

void installAnimation(Engine& engine) {
    if (!engine.system<AnimationSystem>()) engine.addSystem(std::make_unique<AnimationSystem>());
}

}  // namespace wf
