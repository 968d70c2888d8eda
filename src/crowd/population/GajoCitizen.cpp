#include "crowd/population/GajoCitizen.h"

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/population/Global.h"
#include "crowd/population/WalkerAI.h"
#include "platform/objects/GameObject.h"
#include "platform/base/Random.h"

namespace Crowd {

GajoCitizen::GajoCitizen() : emptyDNA(static_cast<size_t>(DNA::DNA_LENGHT), 0) {}

GajoCitizen::~GajoCitizen() = default;

wf::Vec3 GajoCitizen::position() const {
    return gameObject().transform().position();
}

void GajoCitizen::myawake() {
    initializeGajo();
    blueprint = gameObject().addComponent<DNA>();
    metabolism = gameObject().addComponent<Metabolism>();
    if (WalkerAI* w = walker.get()) {
        w->init(this);
        w->initializeGoalPoints();
    }
}

void GajoCitizen::init(int regNum, Genome dnaMyParent) {
    myawake();
    const bool inherited = dnaMyParent != nullptr;
    blueprint->initializeGType(std::move(dnaMyParent));
    behavior = std::make_unique<BehaviorAI>(*this);
    metabolism->initialize(*blueprint->dna);
    if (inherited && Global::hasNurseries) {
        WalkerAI* w = walker.get();
        if (w && !w->goalPoints.empty()) {
            int k = wf::Random::range(0, static_cast<int>(w->goalPoints.size()));
            gameObject().transform().setPosition(w->goalPoints[k]);
        }
    }
    id = regNum;
}

void GajoCitizen::startInteraction(GajoCitizen* g, float duracao) {
    if (behavior) behavior->Interacao()->start(g, duracao);
}

void GajoCitizen::startInteraction(GajoWorker* m, float duracao) {
    if (behavior) behavior->Interacao()->start(m, duracao);
}

void GajoCitizen::stopInteraction() {
    if (iEstado == GajoState::VIVO && behavior && behavior->Interacao())
        behavior->Interacao()->stop();
}

void GajoCitizen::describe(wf::TypeBuilder<GajoCitizen>& t) {
    t.field("id", &GajoCitizen::id)
        .field("iEstado", &GajoCitizen::iEstado)
        .field("proxemia", &GajoCitizen::proxemia)
        .field("hitDistance", &GajoCitizen::hitDistance)
        .field("reproductiveDistance", &GajoCitizen::reproductiveDistance)
        .field("priceMovement", &GajoCitizen::priceMovement)
        .field("priceAttack", &GajoCitizen::priceAttack)
        .field("deathRadius", &GajoCitizen::deathRadius)
        .op("stopInteraction", &GajoCitizen::stopInteraction);
}

}  // namespace Crowd
