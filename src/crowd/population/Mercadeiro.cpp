/*
 * Sets up a stall keeper and runs a one-second exchange with a citizen. awake records the resting
 * pose and attaches a zeroed genome, which start then marks with the resource, so awake has to
 * come first. startInteraction stores the client and launches a routine whose last step,
 * endInteraction, restores pose and idle animation and frees the client.
 */
#include "crowd/population/Mercadeiro.h"

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/GajoWorker.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

void Mercadeiro::awake() {
    animator = getComponent<wf::Animator>();
    // The parameter is checked first, so a controller without it is not written to at startup.
    if (wf::Animator* a = animator.get(); a && a->hasParameter("Num_Mercadeiro"))
        a->setInteger("Num_Mercadeiro", idleAction);
    originalRotation = transform().rotation();
    originalPosition = transform().position();
    Crowd::DNA* d = gameObject().addComponent<Crowd::DNA>();
    std::fill(d->dna->begin(), d->dna->end(), 0);
    _dna = d;
}

void Mercadeiro::start() {
    Crowd::setResourceGenes(dna(), static_cast<int>(typeOfResourceProduced));
    startRoutine(beginFountainOfResources());
}

wf::Routine Mercadeiro::beginFountainOfResources() {
    for (float& c : _chemicals) c += 100.0f;
    co_await wf::waitSeconds(100.0f);
}

void Mercadeiro::startInteraction(Crowd::GajoCitizen* gajo) {
    _client = gajo;
    auto face = [&] {
        if (!gajo) return;
        wf::Vec3 d = gajo->position() - transform().position();
        // Dropping the height difference keeps the merchant upright when the citizen stands higher
        // or lower.
        d.y = 0;
        // A citizen on the same ground point gives no direction to look in, so the rotation is
        // then left alone.
        if (d.sqrMagnitude() > 1e-10f) transform().setRotation(wf::Quat::lookRotation(d));
    };
    face();
    startRoutine(interactionAnimation());
    face();
}

wf::Routine Mercadeiro::interactionAnimation() {
    if (wf::Animator* a = animator.get()) {
        a->resetParameters();
        a->setInteger("Num_Mercadeiro", 0);
    }
    co_await wf::waitSeconds(1.0f);
    endInteraction();
}

void Mercadeiro::endInteraction() {
    if (wf::Animator* a = animator.get()) a->setInteger("Num_Mercadeiro", idleAction);
    transform().setPosition(originalPosition);
    transform().setRotation(originalRotation);
    // The client is fetched again after the wait, and each link is tested, because the reference
    // may have become empty meanwhile.
    if (Crowd::GajoCitizen* c = _client.get(); c && c->behavior && c->behavior->Interacao())
        c->behavior->Interacao()->isInteracting = false;
    _client.reset();
}

void Mercadeiro::describe(wf::TypeBuilder<Mercadeiro>& t) {
    t.field("idleAction", &Mercadeiro::idleAction)
        .field("typeOfResourceProduced", &Mercadeiro::typeOfResourceProduced)
        .op("endInteraction", &Mercadeiro::endInteraction)
        .routine("beginFountainOfResources", &Mercadeiro::beginFountainOfResources)
        .routine("interactionAnimation", &Mercadeiro::interactionAnimation);
}
