/*
 * Runs a worker's day as a state machine shared by the update and two timed routines. The update
 * checks distances and starts a routine on arrival; the routine waits, chooses the next state and
 * may send the worker walking. A one-state worker alternates between BASE and PRODUCAO, while a
 * two-state worker also passes through ENTREGA and TRANSACIONA before returning. The setup has to
 * come before the start call, which writes the resource into the genes created there. Serving a
 * citizen runs beside this cycle, and ends by restoring the pose saved at setup.
 */
#include "crowd/population/GajoWorker.h"

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipOverrides.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

void setResourceGenes(std::vector<int>* g, int r) {
    // Writes the resource as three bits, highest first: 5 gives 1, 0, 1 in genes 10, 11 and 12.
    // Index 12 must exist, hence the size check. Resource 7 leaves the genes untouched, so after
    // the setup they stay zero, as they also do for resource 0.
    if (!g || g->size() <= 12 || r >= 7) return;
    (*g)[10] = (r >> 2) & 1;
    (*g)[11] = (r >> 1) & 1;
    (*g)[12] = r & 1;
}

void GajoWorker::init() {
    initializeGajo();
    Navigation* nav = walker ? walker->getNavigation() : nullptr;
    wf::NavMeshAgent* agent = nav ? nav->agent() : nullptr;
    if (isWalkingAgent && agent && agent->isOnNavMesh() && basePositionTr) {
        nav->setDestination(basePositionTr->transform().position());
        nav->startWalking();
    }
    wf::Animator* a = anim.get();
    animator = a;
    auto controller =
        gameObject().scene().engine().resources().load<wf::AnimatorController>(kWorkerController);
    // A missing controller is only logged; the setup goes on, but the animation parameters below
    // are not set.
    if (!controller)
        wf::Log::error(
            "Please do not delete Mercadeiro controller from Resources/Characters folder!");
    auto overrides = std::make_shared<wf::ClipOverrides>(controller);
    // A null clip leaves the controller's own clip under that name in place.
    auto replace = [&](const std::string& original, const std::shared_ptr<wf::AnimationClip>& c) {
        if (!c) return;
        wf::AnimationClip clip = *c;
        overrides->set(original, clip);
    };
    // The slot name comes from the animation class, so class 3 replaces "state3"; the transaction
    // clip goes to "state9", and only for two-state workers.
    replace("state" + std::to_string(classe_animacao), animationProduction);
    if (type == ProfessionType::Two_States) replace("state9", animationTransaction);
    if (a) {
        a->setController(overrides);
        a->update(0);
    }
    state = estado::BASE;
    if (a && controller) {
        a->setInteger("Animation_State", 1);
        a->setInteger("Num_Mercadeiro", classe_animacao);
    }
    // The pose to which the worker is put back after each interaction.
    originalRotation = transform().rotation();
    originalPosition = transform().position();
    DNA* d = gameObject().addComponent<DNA>();
    // Clears the whole genome, so the resource genes written at start stand against zeros.
    std::fill(d->dna->begin(), d->dna->end(), 0);
    _dna = d;
    // Set last, because updates return early until the animator, pose and genome are in place.
    isReady = true;
}

void GajoWorker::start() {
    setResourceGenes(dna(), static_cast<int>(typeOfResourceProduced));
    startRoutine(beginFountainOfResources());
}

void GajoWorker::update() {
    if (!isReady) return;
    WalkerAI* w = walker.get();
    // Distances are measured from the walker when there is one, since that is the object being
    // steered.
    const wf::Vec3 here = w ? w->transform().position() : transform().position();
    if (state == estado::ENTREGA) {
        wf::GameObject* e = entregaPositionTr.get();
        if (!e) return;
        if (w) w->setTarget(e->transform().position());
        if (wf::Vec3::distance(e->transform().position(), here) < 3.0f) {
            // The state changes before the routine starts, so the next update does not start a
            // second one. While PRODUCAO or TRANSACIONA lasts, no branch here applies and the
            // routine alone decides what comes next.
            state = estado::TRANSACIONA;
            startRoutine(cycleTransaction());
        }
    } else if (state == estado::BASE) {
        wf::GameObject* b = basePositionTr.get();
        // Arrival at the base is looser than at the delivery point: within 5 units instead of 3.
        if (b && wf::Vec3::distance(b->transform().position(), here) < 5.0f) {
            state = estado::PRODUCAO;
            startRoutine(cycleProduction());
        }
    }
}

// Sends the worker to the point itself when f is 0, otherwise to a random spot up to f units from
// it. Does nothing without a point or a navigation.
void GajoWorker::walkTo(wf::GameObject* point, float f) {
    WalkerAI* w = walker.get();
    Navigation* nav = w ? w->getNavigation() : nullptr;
    if (!point || !nav) return;
    wf::Vec3 p = point->transform().position();
    if (f != 0.0f) {
        // The disc's second component lands on the vertical axis, as the work cycle always did;
        // the mesh query puts the point back on the ground.
        const wf::Vec2 u = wf::Random::insideUnitCircle();
        p = p + wf::Vec3{u.x * f, u.y * f, 0};
    }
    w->setTarget(p);
    nav->startWalking();
}

wf::Routine GajoWorker::cycleProduction() {
    if (wf::Animator* a = animator.get()) {
        a->setInteger("Animation_State", 1);
        a->setInteger("Num_Mercadeiro", classe_animacao);
        a->play(std::to_string(classe_animacao));
    }
    co_await wf::waitSeconds(timeCycleProduction);
    const bool twoStates = type == ProfessionType::Two_States;
    // Two-state workers go on to deliver with animation state 2; the others return to BASE with 0,
    // and the update starts the next production once they are near the base.
    state = twoStates ? estado::ENTREGA : estado::BASE;
    if (wf::Animator* a = animator.get()) a->setInteger("Animation_State", twoStates ? 2 : 0);
    if (isWalkingAgent) walkTo(entregaPositionTr.get(), freedomEntregaPosition);
}

wf::Routine GajoWorker::cycleTransaction() {
    if (Navigation* nav = walker ? walker->getNavigation() : nullptr) nav->stopMoving();
    if (wf::Animator* a = animator.get()) a->play("Transaction");
    co_await wf::waitSeconds(timeCycleTransaction);
    // Production does not restart here: the update waits until the worker is within 5 units of its
    // base.
    state = estado::BASE;
    if (isWalkingAgent) walkTo(basePositionTr.get(), freedomBasePosition);
}

wf::Routine GajoWorker::beginFountainOfResources() {
    for (float& c : _chemicals) c += 100.0f;
    co_await wf::waitSeconds(100.0f);
}

void GajoWorker::faceClient() {
    GajoCitizen* c = _client.get();
    if (!c) return;
    wf::Vec3 d = c->position() - transform().position();
    // Dropping the height keeps the worker upright. With the client straight above or on the same
    // spot there is no direction left, so the rotation stays.
    d.y = 0;
    if (d.sqrMagnitude() > 1e-10f) transform().setRotation(wf::Quat::lookRotation(d));
}

void GajoWorker::startInteraction(GajoCitizen* gajo) {
    _client = gajo;
    faceClient();
    startRoutine(interactionAnimation());
    faceClient();
}

wf::Routine GajoWorker::interactionAnimation() {
    if (wf::Animator* a = animator.get()) {
        a->resetParameters();
        // Held at 0 for the one second of service; ending the interaction then sets the idle
        // action.
        a->setInteger("Num_Mercadeiro", 0);
    }
    co_await wf::waitSeconds(1.0f);
    endInteraction();
}

void GajoWorker::endInteraction() {
    if (wf::Animator* a = animator.get()) a->setInteger("Num_Mercadeiro", idleAction);
    transform().setPosition(originalPosition);
    transform().setRotation(originalRotation);
    // Clearing this flag is what releases the citizen. Each link is checked because the client may
    // have none, and this can also be called with no client set.
    if (GajoCitizen* c = _client.get(); c && c->behavior && c->behavior->Interacao())
        c->behavior->Interacao()->isInteracting = false;
    _client.reset();
}

void GajoWorker::describe(wf::TypeBuilder<GajoWorker>& t) {
    t.field("type", &GajoWorker::type)
        .field("freedomBasePosition", &GajoWorker::freedomBasePosition)
        .field("classe_animacao", &GajoWorker::classe_animacao)
        .field("timeCycleProduction", &GajoWorker::timeCycleProduction)
        .field("timeCycleTransaction", &GajoWorker::timeCycleTransaction)
        .field("idleAction", &GajoWorker::idleAction)
        .field("typeOfResourceProduced", &GajoWorker::typeOfResourceProduced)
        .field("_chemicals", &GajoWorker::_chemicals)
        .op("endInteraction", &GajoWorker::endInteraction)
        .routine("beginFountainOfResources", &GajoWorker::beginFountainOfResources)
        .routine("interactionAnimation", &GajoWorker::interactionAnimation)
        .routine("cycleProduction", &GajoWorker::cycleProduction)
        .routine("cycleTransaction", &GajoWorker::cycleTransaction);
}

}  // namespace Crowd
