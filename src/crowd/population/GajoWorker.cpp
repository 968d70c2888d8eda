#include "crowd/population/GajoWorker.h"

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/population/GajoCitizen.h"

namespace Crowd {

void GajoWorker::init() {
    initializeGajo();
    state = estado::BASE;
    if (anim) {
        anim->setInteger("Animation_State", 1);
        anim->setInteger("Num_Mercadeiro", classe_animacao);
    }
    originalRotation = gameObject().transform().rotation();
    originalPosition = gameObject().transform().position();
    DNA* d = gameObject().addComponent<DNA>();
    std::fill(d->dna->begin(), d->dna->end(), 0);
    _dna = d;
    isReady = true;
}

void GajoWorker::start() {
    if (std::vector<int>* g = dna(); g && g->size() > 12) {
        // Resources a..g spell genes 10-12 as a three-bit number; h sets none of them.
        const int r = static_cast<int>(typeOfResourceProduced);
        if (r < 7) {
            (*g)[10] = (r >> 2) & 1;
            (*g)[11] = (r >> 1) & 1;
            (*g)[12] = r & 1;
        }
    }
    startRoutine(beginFountainOfResources());
}

wf::Routine GajoWorker::beginFountainOfResources() {
    for (float& c : _chemicals) c += 100.0f;
    co_await wf::waitSeconds(100.0f);
}

void GajoWorker::startInteraction(GajoCitizen* gajo) {
    _client = gajo;
    // Facing the client belongs to the walking code (population work).
    startRoutine(interactionAnimation());
}

wf::Routine GajoWorker::interactionAnimation() {
    if (anim) {
        anim->resetToDefaults();
        anim->setInteger("Num_Mercadeiro", 0);
    }
    co_await wf::waitSeconds(1.0f);
    endInteraction();
}

void GajoWorker::endInteraction() {
    if (anim) anim->setInteger("Num_Mercadeiro", idleAction);
    gameObject().transform().setPosition(originalPosition);
    gameObject().transform().setRotation(originalRotation);
    if (GajoCitizen* c = _client.get(); c && c->behavior && c->behavior->Interacao())
        c->behavior->Interacao()->isInteracting = false;
    _client.reset();
}

void GajoWorker::describe(wf::TypeBuilder<GajoWorker>& t) {
    t.field("type", &GajoWorker::type)
        .field("freedomBasePosition", &GajoWorker::freedomBasePosition)
        .field("classe_animacao", &GajoWorker::classe_animacao)
        .field("idleAction", &GajoWorker::idleAction)
        .field("typeOfResourceProduced", &GajoWorker::typeOfResourceProduced)
        .field("_chemicals", &GajoWorker::_chemicals)
        .op("endInteraction", &GajoWorker::endInteraction)
        .routine("beginFountainOfResources", &GajoWorker::beginFountainOfResources)
        .routine("interactionAnimation", &GajoWorker::interactionAnimation);
}

}  // namespace Crowd
