#pragma once
#include <array>
#include <vector>

#include "crowd/minds/DNA.h"
#include "platform/animation/Animator.h"
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/time/Routine.h"

namespace Crowd {
class GajoCitizen;
}

// A merchant placed in the town: stands at its stall, carries a genome marking its resource
// and a stock of food, and serves a citizen as a worker does.
class Mercadeiro : public wf::Component {
public:
    enum class Resources : int { a = 0, b, c, d, e, f, g, h };

    int idleAction = 0;
    Resources typeOfResourceProduced = Resources::a;
    wf::Ref<wf::Animator> animator;
    wf::Ref<Crowd::DNA> _dna;
    std::array<float, 3> _chemicals{0.0f, 0.0f, 0.0f};
    wf::Quat originalRotation{};
    wf::Vec3 originalPosition{};
    wf::Ref<Crowd::GajoCitizen> _client;

    std::vector<int>* dna() const { return _dna ? _dna->dna.get() : nullptr; }
    std::array<float, 3>& chemicals() { return _chemicals; }

    void awake() override;
    void start() override;
    void startInteraction(Crowd::GajoCitizen* gajo);
    void endInteraction();
    wf::Routine beginFountainOfResources();
    wf::Routine interactionAnimation();

    static void describe(wf::TypeBuilder<Mercadeiro>& t);
};
