#pragma once
#include "crowd/minds/MemoryOfRelationships.h"
#include "platform/base/Math.h"
#include "platform/objects/Object.h"

namespace Crowd {

class GajoCitizen;
class GajoWorker;

enum class InteractionState : int {
    NEPIA = 0,
    WANTS_TO_GET_LINK = 1,
    IN_LINK = 2,
    WANTS_TO_BREAK_LINK = 3,
    FINISHED = 4
};

// Starts and ends an agent's interactions, keeps partners at a comfortable distance and holds
// the agent's memory of relationships.
class InteractionHandler {
public:
    explicit InteractionHandler(GajoCitizen& parent);
    ~InteractionHandler();

    InteractionState interactionState = InteractionState::NEPIA;
    wf::Ref<GajoCitizen> _parent;
    wf::Ref<GajoCitizen> _partner;
    bool isInteracting = false;
    float interactingDistance_min = 0.0f;
    float interactingDistance_max = 0.0f;
    MemoryOfRelationships Memoria;
    int walkBackAnimation = 0;

    GajoCitizen* interactingPartner() const { return _partner.get(); }
    void setInteractingPartner(GajoCitizen* p);

    void start(GajoCitizen* outro, float duracao);
    void start(GajoWorker* outro, float duracao);
    // Ends the interaction on both sides.
    void stop();
    void stepAwayYourBreathIsTooStinky();
    void breakIfFarAway();
    void resetInteractionAnimationVariables();
    float engageInDialog(GajoCitizen* partner) const;
    static float psychologyAccessment(wf::Vec3 m1, wf::Vec3 m2);
    // Lets the scheduler's class-wide stop request end this handler's interaction.
    void subscribeStopRequest();
    void unsubscribeStopRequest();
    void die();

private:
    int stopSubscription_ = -1;
};

}  // namespace Crowd
