/*
 * Sets up and steers an agent's walking through its Navigation and Gait components. myawake()
 * creates or finds these, init() ties the walker to a citizen, and initializeGoalPoints() copies
 * the anchor positions that getNextGoalPoint() then cycles through. die() takes the two components
 * down again and drops the owner.
 */
#include "crowd/population/WalkerAI.h"

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Gait.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/Navigation.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

wf::Vec3 WalkerAI::target() const {
    Navigation* n = _navigation.get();
    // Without a Navigation the result is the zero vector, which looks the same as a destination at
    // the origin.
    return n ? n->destination : wf::Vec3{};
}

void WalkerAI::setTarget(wf::Vec3 p) {
    Navigation* n = _navigation.get();
    wf::NavMeshAgent* a = n ? n->agent() : nullptr;
    if (!a || !a->isActiveAndEnabled()) return;
    n->setDestination(p);
}

void WalkerAI::myawake() {
    Navigation* n = getComponent<Navigation>();
    if (!n) n = gameObject().addComponent<Navigation>();
    _navigation = n;
    // The back reference is set before init(), so it is already there while init() runs.
    n->_parent = this;
    n->init();
    Gait* g = gameObject().addComponent<Gait>();
    g->_parent = this;
    _gait = g;
    _animator = getComponent<wf::Animator>();
}

void WalkerAI::init(GajoCitizen* g) {
    _owner = g;
    // A reborn citizen is set up again: one schedule, not one more per life.
    cancelInvoke("checkIfIsInSamePlaceForTooLong");
    // First run after 1 second, then every 4 seconds. The string is the name under which
    // describe() registers the method.
    invokeRepeating("checkIfIsInSamePlaceForTooLong", 1.0f, 4.0f);
}

void WalkerAI::initializeGoalPoints() {
    auto& anchors = CitizenFactory::anchors_Production;
    // Without anchors there is nothing to walk between (and nothing to draw from).
    if (anchors.empty()) {
        wf::Log::error(
            "WalkerAI - no anchors: add a scene object with a PopulationManager and its anchors");
        return;
    }
    // Empty anchors are left out, so goalPoints can be shorter than anchors and their indexes need
    // not match.
    for (auto& a : anchors)
        if (a) goalPoints.push_back(a->transform().position());
    const int k1 = wf::Random::range(0, static_cast<int>(anchors.size()));
    const int k2 = wf::Random::range(0, static_cast<int>(anchors.size()));
    if (goalPoints.empty()) return;
    // k1 was drawn over all anchors, so it may lie past the shorter list: with 5 anchors, 2 of
    // them empty, a draw of 4 falls back to point 0.
    currentGoalPoint = k1 < static_cast<int>(goalPoints.size()) ? k1 : 0;
    preferedPosition = goalPoints[currentGoalPoint];
    // k2 indexes the anchors themselves, so it can hit an empty one; cemiterio then keeps its
    // earlier value.
    if (anchors[k2])
        cemiterio = anchors[k2]->transform().position();
    else
        wf::Log::error("WalkerAI - initialize Goal Points - Cemitery is null");
}

void WalkerAI::getNextGoalPoint() {
    if (goalPoints.empty()) {
        GajoCitizen* o = _owner.get();
        // The owner may be null, since only citizens have one and die() clears it; the message
        // then goes without id and state.
        wf::Log::error("Nao tem goal points!!! " + (o ? std::to_string(o->id) : std::string()) +
                       (o ? gajoStateName(o->iEstado) : std::string()));
        return;
    }
    currentGoalPoint = currentGoalPoint + 1;
    // Wraps round: with three points the index runs 0, 1, 2, 0.
    if (currentGoalPoint >= static_cast<int>(goalPoints.size())) currentGoalPoint = 0;
    preferedPosition = goalPoints[currentGoalPoint];
}

void WalkerAI::die() {
    if (Navigation* n = _navigation.get()) {
        // Each component's own die() runs before the scene is asked to destroy it.
        n->die();
        gameObject().scene().destroy(*n);
    }
    if (Gait* g = _gait.get()) {
        g->die();
        gameObject().scene().destroy(*g);
    }
    _animator.reset();
    _owner.reset();
}

void WalkerAI::describe(wf::TypeBuilder<WalkerAI>& t) {
    t.field("preferedPosition", &WalkerAI::preferedPosition)
        .field("cemiterio", &WalkerAI::cemiterio)
        .field("goalPoints", &WalkerAI::goalPoints)
        .field("currentGoalPoint", &WalkerAI::currentGoalPoint)
        .op("checkIfIsInSamePlaceForTooLong", &WalkerAI::checkIfIsInSamePlaceForTooLong)
        .op("getNextGoalPoint", &WalkerAI::getNextGoalPoint);
}

}  // namespace Crowd
