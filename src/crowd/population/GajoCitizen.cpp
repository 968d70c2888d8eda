/*
 * Runs a citizen from birth to removal. init() fits the body and sets the genome before the
 * metabolism, which is initialised from it. update() then drives the life state: energy below zero
 * makes a zombie bound for its cemetery, and near it the citizen is reborn in the same body with a
 * voted genome. While alive, update() also keeps the animator's flags in step with the
 * InteractionHandler. remove() is the other way out: it makes a successor, unhooks the town from
 * this citizen and destroys the object.
 */
#include "crowd/population/GajoCitizen.h"

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/Dispatcher.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/minds/MarkovGajo.h"
#include "crowd/minds/Metabolism.h"
#include "crowd/minds/Psychology.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Global.h"
#include "crowd/population/LookAt.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/base/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

// The all-zero genome stands for a blank one: die_e_renasce() gives no vote to a partner whose
// genes equal it.
GajoCitizen::GajoCitizen() : emptyDNA(static_cast<size_t>(DNA::DNA_LENGHT), 0) {}

GajoCitizen::~GajoCitizen() = default;

wf::Vec3 GajoCitizen::position() const {
    return gameObject().transform().position();
}

// initializeGajo() has to come first, because it fits the walker that the last step sets up. A
// body with no child named "Head" is accepted and leaves the head reference unset.
void GajoCitizen::myawake() {
    initializeGajo();
    orientation = gameObject().addComponent<LookAt>();
    if (wf::Transform* h = transform().find("Head")) orientation->head = &h->gameObject();
    blueprint = gameObject().addComponent<DNA>();
    metabolism = gameObject().addComponent<Metabolism>();
    if (WalkerAI* w = walker.get()) {
        w->init(this);
        w->initializeGoalPoints();
    }
}

void GajoCitizen::init(int regNum, Genome dnaMyParent) {
    myawake();
    // Noted before the genome is moved away on the next line, after which dnaMyParent can no
    // longer tell.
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
    // The check on VIVO makes the order of calls matter: turnToZombie() calls this before it
    // leaves that state, while remove() sets MORTO first, so its call on itself does nothing.
    if (iEstado == GajoState::VIVO && behavior && behavior->Interacao())
        behavior->Interacao()->stop();
}

void GajoCitizen::update() {
    switch (iEstado) {
        case GajoState::VIVO:
            if (metabolism && metabolism->energy < 0) turnToZombie();
            break;
        case GajoState::MORTO:
        case GajoState::ZOMBIE:
            // Rebirth sets VIVO, so the rest of this method then runs in the same frame, whereas a
            // fresh zombie is turned back by the state check below.
            if (WalkerAI* w = walker.get();
                w && wf::Vec3::distance(position(), w->target()) < deathRadius)
                die_e_renasce();
            break;
        default:
            return;
    }
    WalkerAI* w = walker.get();
    InteractionHandler* h = BehaviorAI::handlerOf(this);
    if (iEstado != GajoState::VIVO || !w || !h) return;
    wf::Animator* a = anim.get();
    // With no encounter on either the handler or the animator, the walk flag just follows the
    // distance: at 0.15 or less from the target the body stands.
    if (!h->isInteracting && !(a && a->getBool("interact"))) {
        h->resetInteractionAnimationVariables();
        if (a) a->setBool("walk", wf::Vec3::distance(position(), w->target()) > 0.15f);
        return;
    }
    if (h->interactingPartner() && !h->isInteracting &&
        h->interactionState == InteractionState::NEPIA) {
        // The partner ended the encounter: its stop cleared our flags but left us holding it,
        // and stepping back would set "interact" again for as long as we stay close. Let go of
        // it here (not through stop, which would also end whatever the partner does now).
        h->setInteractingPartner(nullptr);
        if (a) {
            a->setBool("interact", false);
            a->setBool("frente_a_frente", false);
        }
        return;
    }
    if (h->interactingPartner()) {
        h->stepAwayYourBreathIsTooStinky();
        if (LookAt* l = orientation.get()) l->rotateBodyToPartner();
        h->breakIfFarAway();
        // Without any mesh (the manager has said one is needed) there is no ground to lose.
        wf::NavMeshHit hit;
        if (wf::NavMesh::exists() &&
            !wf::NavMesh::samplePosition(position() + wf::Vec3::up(), 5.0f, &hit))
            h->stop();
    } else {
        h->stop();
    }
}

// The encounter has to be broken off before iEstado changes, because stopInteraction() ignores a
// citizen that is not VIVO. The cemetery then becomes the walker's target, the point update()
// measures deathRadius from; the metabolism stays disabled until die_e_renasce() turns it on
// again.
void GajoCitizen::turnToZombie() {
    InteractionHandler* h = BehaviorAI::handlerOf(this);
    if (iEstado == GajoState::VIVO && h && h->interactionState != InteractionState::NEPIA) {
        h->interactionState = InteractionState::WANTS_TO_BREAK_LINK;
        stopInteraction();
    }
    iEstado = GajoState::ZOMBIE;
    if (behavior) {
        behavior->psy->mood = behavior->psy->personality;
        behavior->psy->emotion = behavior->psy->personality;
        behavior->myMarkov->currentState = Behaviour::MOVE_MATE;
        behavior->cleanMemoria();
    }
    stopAllRoutines();
    if (WalkerAI* w = walker.get()) {
        w->setTarget(w->cemiterio);
        w->preferedPosition = w->cemiterio;
        if (metabolism) metabolism->setEnabled(false);
        w->goalPoints.clear();
        if (Navigation* n = w->getNavigation()) n->startWalking();
    } else if (metabolism) {
        metabolism->setEnabled(false);
    }
}

// Rebirth by majority vote, gene by gene, with this citizen's own genome as one more voter. Two
// partners at 1 against an own gene of 0 give 2/3, so the gene becomes 1; one such partner gives
// exactly 0.5 and a coin is tossed. With no usable partner genome the genes stay as they are.
void GajoCitizen::die_e_renasce() {
    std::vector<int>& own = *blueprint->dna;
    const size_t len = own.size();
    std::vector<int> votes(len, 0);
    int n = 0;
    if (InteractionHandler* h = BehaviorAI::handlerOf(this))
        for (const IndividualRelatioship& r : h->Memoria.listOfInteractionPartners) {
            if (!r.dna || *r.dna == emptyDNA) continue;
            for (size_t i = 0; i < len && i < r.dna->size(); ++i)
                if ((*r.dna)[i] == 1) ++votes[i];
            // A genome shorter than ours still counts as a full voter, so the genes it lacks weigh
            // as 0.
            ++n;
        }
    if (n > 0)
        for (size_t i = 0; i < len; ++i) {
            const float m = static_cast<float>(votes[i] + own[i]) / static_cast<float>(n + 1);
            if (m > 0.5f)
                own[i] = 1;
            else if (m < 0.5f)
                own[i] = 0;
            else
                own[i] = wf::Random::value() > 0.5f ? 1 : 0;
        }
    if (metabolism) metabolism->initialize(own);
    if (behavior) behavior->restart();
    if (metabolism) metabolism->setEnabled(true);
    if (WalkerAI* w = walker.get()) {
        w->init(this);
        w->initializeGoalPoints();
        w->getNextGoalPoint();
    }
    iEstado = GajoState::VIVO;
}

// The successor is made while the blueprint is still there, and the list is searched only
// afterwards, so the index kept in mine holds whatever createGajo() did to the list. The object
// itself goes last, as the steps before it still use its members.
void GajoCitizen::remove() {
    const wf::Vec3 here = position();
    CitizenFactory::createGajo(blueprint ? blueprint->dna : nullptr);
    iEstado = GajoState::MORTO;
    stopAllRoutines();
    int mine = -1;
    auto& list = CitizenFactory::listaGajos;
    for (size_t i = 0; i < list.size(); ++i) {
        GajoCitizen* g = list[i].get();
        if (!g) continue;
        if (WalkerAI* gw = g->walker.get(); gw && (gw->target() - here).sqrMagnitude() < 1e-10f)
            gw->setTarget(g->position());
        g->stopInteraction();
        if (g->behavior && g->behavior->dispatcher)
            if (InteractionHandler* gh = g->behavior->Interacao();
                gh && gh->Memoria.idInteractionPartner == id)
                gh->Memoria.idInteractionPartner = -1;
        if (g == this) mine = static_cast<int>(i);
    }
    wf::Scene& scene = gameObject().scene();
    if (behavior) {
        if (Dispatcher* d = behavior->dispatcher.get()) {
            d->die();
            scene.destroy(*d);
        }
        behavior->die();
        behavior.reset();
    }
    if (WalkerAI* w = walker.get()) {
        w->die();
        scene.destroy(*w);
    }
    // The slot is emptied, not erased, so the other citizens keep their indices; walks over the
    // list must skip null slots, as the one above does.
    if (mine >= 0) list[static_cast<size_t>(mine)].reset();
    scene.destroy(gameObject());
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
        .op("stopInteraction", &GajoCitizen::stopInteraction)
        .op("turnToZombie", &GajoCitizen::turnToZombie)
        .op("die_e_renasce", &GajoCitizen::die_e_renasce)
        .op("remove", &GajoCitizen::remove);
}

}  // namespace Crowd
