#pragma once
#include <cstdint>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

class WalkerAI;

// Base of every simulated body (citizens, workers, followers).
class Gajo : public wf::Component {
public:
    // The layer every agent body is put on ("Gajos"); the minds' crowding count looks only at it.
    static constexpr int kLayerGajos = 8;
    static constexpr const char* kLocomotionController = "Hamletry/Animators/LocomotionController";

    Gajo();
    ~Gajo() override;

    wf::Ref<WalkerAI> walker;
    // The body's animation controller; null until the body is fitted.
    wf::Ref<wf::Animator> anim;

    // Fits the body with everything the simulation needs: the path-planning agent, a kinematic
    // physics body with its capsule, the walker with its navigation, and the animator playing
    // the locomotion controller with root motion; then puts it on the agents' layer.
    void initializeGajo();

    // Every live agent body, in creation order: the fixed order the crowding count walks.
    static const std::vector<Gajo*>& all();
    // Counts the bodies made and destroyed so far: `all()` is as it was while this is.
    static std::uint64_t registryChanges();

    static void describe(wf::TypeBuilder<Gajo>&) {}

private:
    std::size_t registryIndex_ = 0;  // where it is in the list behind `all()`
};

// The T on the component's object, added when there is none.
template <class T>
T* GetOrAddComponent(wf::Component& c) {
    T* t = c.getComponent<T>();
    return t ? t : c.gameObject().template addComponent<T>();
}

}  // namespace Crowd
