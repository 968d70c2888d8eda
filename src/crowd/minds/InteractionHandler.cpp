/*
 * Pairs two citizens for a timed interaction, or one citizen with a producer, and undoes the
 * pairing afterwards. Starting links both handlers, halts both bodies and stretches both minds'
 * pauses; stopping, whether called directly, by excess distance or by a class-wide stop request,
 * clears flags on both sides and sends the owner walking again. The shared state is the partner
 * link, the interaction flags and each mind's dispatcher pause, so one handler writes into the
 * other's fields. A separate scoring part rates a possible partner from chemicals and mood without
 * changing anything.
 */
#include "crowd/minds/InteractionHandler.h"

#include <algorithm>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/Dispatcher.h"
#include "crowd/minds/MarkovGajo.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "crowd/population/Global.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/objects/GameObject.h"

namespace Crowd {
namespace {
// Gives null for a missing citizen, walker or navigation alike, so callers need a single test.
Navigation* navigationOf(GajoCitizen* g) {
    WalkerAI* w = g ? g->walker.get() : nullptr;
    return w ? w->getNavigation() : nullptr;
}
wf::Animator* animatorOf(GajoCitizen* g) {
    WalkerAI* w = g ? g->walker.get() : nullptr;
    return w ? w->Animacao() : nullptr;
}
void clearFlags(GajoCitizen* g) {
    if (wf::Animator* a = animatorOf(g)) {
        a->setBool("interact", false);
        a->setBool("frente_a_frente", false);
    }
}
}  // namespace

// Both distances scale with the navigation radius: a radius of 0.5 gives 0.75 and 1.5. Without
// navigation both are 0, so the step back never happens and any gap at all counts as too far.
InteractionHandler::InteractionHandler(GajoCitizen& parent) : _parent(&parent) {
    const Navigation* n = navigationOf(&parent);
    const float raio = n ? n->RAIO : 0.0f;
    interactingDistance_min = 1.5f * raio;
    interactingDistance_max = 3.0f * raio;
    walkBackAnimation = wf::Animator::stringToHash("Base Layer.WalkBack");
}

InteractionHandler::~InteractionHandler() {
    unsubscribeStopRequest();
}

// Links this side only; the partner's handler is not told, unlike in start.
void InteractionHandler::setInteractingPartner(GajoCitizen* p) {
    _partner = p;
}

void InteractionHandler::start(GajoCitizen* outro, float duracao) {
    GajoCitizen* self = _parent.get();
    InteractionHandler* other = BehaviorAI::handlerOf(outro);
    if (!self || !outro || !other) return;
    // Both links are set before the step back, which reads _partner and would return at once
    // without it.
    _partner = outro;
    other->_partner = self;
    stepAwayYourBreathIsTooStinky();

    for (InteractionHandler* h : {this, other}) {
        h->Memoria.numeroInteracoes += 1;
        h->Memoria.duracaoMediaInteracoes +=
            duracao / static_cast<float>(h->Memoria.numeroInteracoes);
    }
    // Each citizen gains by its own metabolism's boost, so the two may rise by different amounts.
    for (GajoCitizen* g : {self, outro})
        if (Metabolism* m = g->metabolism.get())
            m->connectedness += m->boostConnectednessWithEncounters;

    // The pause lasts at least 2, and both minds get the same value so that neither takes its next
    // step much earlier than the other: 0.5 becomes 2, 5 stays 5.
    const float d = std::max(duracao, 2.0f);
    self->behavior->dispatcherSpeed = d;
    outro->behavior->dispatcherSpeed = d;
    for (InteractionHandler* h : {this, other}) {
        h->interactionState = InteractionState::WANTS_TO_GET_LINK;
        h->isInteracting = true;
    }
    for (GajoCitizen* g : {self, outro})
        if (wf::Animator* a = animatorOf(g)) a->setBool("interact", true);

    outro->behavior->myMarkov->currentState = self->behavior->myMarkov->currentState - 1;

    for (GajoCitizen* g : {self, outro})
        if (Navigation* n = navigationOf(g)) n->stopMoving();
}

// The producer has no handler to pair with, so _partner is left untouched, and the duration is
// used as given, without the minimum of 2.
void InteractionHandler::start(GajoWorker* outro, float duracao) {
    GajoCitizen* self = _parent.get();
    if (!self) return;
    if (wf::Animator* a = animatorOf(self)) a->setBool("interact", true);
    if (Navigation* n = navigationOf(self)) n->stopMoving();
    isInteracting = true;
    if (self->behavior) self->behavior->dispatcherSpeed = duracao;
    if (outro) outro->startInteraction(self);
}

void InteractionHandler::stop() {
    GajoCitizen* self = _parent.get();
    interactionState = InteractionState::NEPIA;
    clearFlags(self);
    Memoria.typeOfInteraction = TypeRelationship::VOID;
    Memoria.isCooperativeInteractionC = false;
    isInteracting = false;
    // Only a citizen in state VIVO gets the normal pause back; in any other state the pause is
    // left alone.
    if (self && self->iEstado == GajoState::VIVO && self->behavior)
        self->behavior->dispatcherSpeed = Global::normalDispatcherInterval;

    GajoCitizen* partner = _partner.get();
    if (partner && partner->iEstado == GajoState::VIVO) {
        if (InteractionHandler* other = BehaviorAI::handlerOf(partner)) {
            other->interactionState = InteractionState::NEPIA;
            other->isInteracting = false;
            other->Memoria.typeOfInteraction = TypeRelationship::VOID;
            other->Memoria.isCooperativeInteractionC = false;
        }
        if (partner->behavior)
            partner->behavior->dispatcherSpeed = Global::normalDispatcherInterval;
        if (partner->walker) clearFlags(partner);
    }
    // Dropped only now, because the clean-up above still needs the partner.
    _partner.reset();

    if (self) {
        WalkerAI* w = self->walker.get();
        if (Navigation* n = navigationOf(self)) {
            // The target is set before walking resumes, so the citizen heads for its preferred
            // position.
            if (w) w->setTarget(w->preferedPosition);
            n->startWalking();
        }
    }
}

void InteractionHandler::stepAwayYourBreathIsTooStinky() {
    GajoCitizen* self = _parent.get();
    GajoCitizen* partner = _partner.get();
    if (!self || !partner) return;
    if (wf::Vec3::distance(self->position(), partner->position()) >= interactingDistance_min)
        return;
    wf::Animator* a = animatorOf(self);
    if (a) a->crossFade("Base Layer.WalkBack", 0.001f);
    const Navigation* n = navigationOf(self);
    const float h = n ? n->agentHeight() : 0.0f;
    wf::Transform& t = self->gameObject().transform();
    // Backs away from its own facing and along the partner's. Face to face on the z axis with a
    // height of 2, each term is -0.02, so the step is -0.04; if both face the same way the terms
    // cancel and nobody moves.
    const wf::Vec3 step =
        t.forward() * -(h / 100.0f) + partner->gameObject().transform().forward() * (h / 100.0f);
    Navigation::moveOnMesh(t, t.position() + step);  // not back off the walkable ground
    if (a) a->setBool("interact", true);
}

// Does nothing without a partner. Exactly the maximum distance still holds the pair together.
void InteractionHandler::breakIfFarAway() {
    GajoCitizen* self = _parent.get();
    GajoCitizen* partner = _partner.get();
    if (!self || !partner) return;
    if (wf::Vec3::distance(self->position(), partner->position()) > interactingDistance_max) stop();
}

void InteractionHandler::resetInteractionAnimationVariables() {
    wf::Animator* a = animatorOf(_parent.get());
    if (!a) return;
    // Asked of every citizen not interacting, every frame: the names are hashed as it compiles.
    static constexpr int kFlags[] = {wf::animatorHash("interact"),
                                     wf::animatorHash("ataca"),
                                     wf::animatorHash("mate"),
                                     wf::animatorHash("noInitiativeWin"),
                                     wf::animatorHash("noInitiativeLose"),
                                     wf::animatorHash("initiativeWin"),
                                     wf::animatorHash("initiativeLose")};
    bool any = false;
    for (int f : kFlags) any = any || a->getBool(f);
    // Writes only when at least one flag is set, so an idle citizen costs just the reads.
    if (any)
        for (int f : kFlags) a->setBool(f, false);
}

// Adds a chemical score to a mood score. The products of matching chemicals are summed onto 1, so
// with non-negative amounts 1 - 1/x runs from 0 towards 1: a sum of 3 gives x = 4 and 0.75, and a
// mood score of 0.25 makes 1.0. A missing metabolism on either side scores 0.
float InteractionHandler::engageInDialog(GajoCitizen* partner) const {
    GajoCitizen* self = _parent.get();
    Metabolism* mine = self ? self->metabolism.get() : nullptr;
    Metabolism* theirs = partner ? partner->metabolism.get() : nullptr;
    if (!mine || !theirs) return 0.0f;
    float x = 1.0f;
    for (size_t i = 0; i < 3; ++i) x += mine->chemicals[i] * theirs->chemicals[i];
    const wf::Vec3 m1 = self->behavior ? self->behavior->psy->mood : wf::Vec3{};
    const wf::Vec3 m2 = partner->behavior ? partner->behavior->psy->mood : wf::Vec3{};
    return 1.0f - 1.0f / x + psychologyAccessment(m1, m2);
}

// Averages the two moods per axis and tests each against 0.5, where exactly 0.5 counts as low. The
// y axis matters only when x is high, and z is ignored when x is high and y low. Moods (0.8, 0.2,
// 0) and (0.4, 0.4, 0) average to x 0.6 and y 0.3, giving 1.
float InteractionHandler::psychologyAccessment(wf::Vec3 m1, wf::Vec3 m2) {
    const float a = (m1.x + m2.x) / 2.0f;
    const float b = (m1.y + m2.y) / 2.0f;
    const float c = (m1.z + m2.z) / 2.0f;
    if (a > 0.5f) {
        if (b > 0.5f) return c > 0.5f ? 1.0f : 0.25f;
        return 1.0f;
    }
    return c > 0.5f ? -1.0f : 0.25f;
}

// A negative id means not subscribed, so repeated calls register once. The callback captures this
// handler, which is why the destructor has to unsubscribe.
void InteractionHandler::subscribeStopRequest() {
    if (stopSubscription_ >= 0) return;
    stopSubscription_ = Dispatcher::subscribeStopInteraction([this] { stop(); });
}

void InteractionHandler::unsubscribeStopRequest() {
    if (stopSubscription_ < 0) return;
    Dispatcher::unsubscribeStopInteraction(stopSubscription_);
    stopSubscription_ = -1;
}

// With both links empty, start and breakIfFarAway return early. The stop subscription survives
// until the destructor, and stop copes with the null links if a request still arrives.
void InteractionHandler::die() {
    _parent.reset();
    _partner.reset();
    Memoria.listOfInteractionPartners.clear();
    Memoria.listOfInteractionPartners.shrink_to_fit();
}

}  // namespace Crowd
