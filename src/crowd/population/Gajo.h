#pragma once
#include <memory>
#include <vector>

#include "crowd/population/BodyAnimator.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

class WalkerAI;

// Base of every simulated body (citizens, workers, followers).
class Gajo : public wf::Component {
public:
    // The layer every agent body is put on; the minds' crowding count looks only at it.
    static constexpr int kLayerGajos = 8;

    Gajo();
    ~Gajo() override;

    wf::Ref<WalkerAI> walker;
    // The body's animation controller; null until the body is fitted.
    std::unique_ptr<BodyAnimator> anim;

    // Fits the body with the walker, its navigation and an animation controller, and puts it on
    // the agents' layer. The physics body, capsule and path-planning agent are attached when the
    // engine's navigation agents are hooked up (population work).
    void initializeGajo();

    // Every live agent body, in creation order: the fixed order the crowding count walks.
    static const std::vector<Gajo*>& all();

    static void describe(wf::TypeBuilder<Gajo>&) {}
};

}  // namespace Crowd
