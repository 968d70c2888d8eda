#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/AnimatorStateInfo.h"

namespace wf {

class Animator;

// Something attached to an animation state and told when the state starts and when it is left.
// Controllers name behaviours in a state's "behaviours" list; each Animator gets its own
// instances. Types are registered by name before controllers that use them are loaded:
//   StateBehaviour::registerType<ResetVariablesInteraction>("ResetVariablesInteraction");
// Animator::addBehaviour<T>(state) attaches one from code instead.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    // Called during the animation update in which the state starts playing.
    virtual void onStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    // Called during the animation update in which the state stops playing (the end of the
    // cross-fade away from it, or a jump to another state).
    virtual void onStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layerIndex*/) {}

    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
    template <class T>
    static void registerType(std::string name) {
        registerFactory(std::move(name), [] { return std::make_unique<T>(); });
    }
    static void registerFactory(std::string name, Factory factory);
    static bool isRegistered(std::string_view name);
    // Null when no type has this name.
    static std::unique_ptr<StateBehaviour> create(std::string_view name);
};

}  // namespace wf
