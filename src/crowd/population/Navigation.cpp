/*
 * Walks a body along the navigation mesh. The agent plans the path but does not move the body
 * itself: root motion in onAnimatorMove() does, while moveGajo() matches the animation to the
 * agent's pace and keeps the two together. fixedUpdate() decides through podeAndar whether the way
 * ahead is free, update() follows the path or starts over, and lateUpdate() steers round obstacles
 * and adds turning steps. init() has to run before start(), which builds on the radius and layer
 * it reads. The animator is reached through the parent walker, so it is gone once die() has run.
 */
#include "crowd/population/Navigation.h"

#include <cmath>
#include <exception>

#include "crowd/minds/BehaviorAI.h"
#include "crowd/population/Gajo.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/application/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {
namespace {

wf::Vec3 unit(wf::Vec3 v) {
    // A vector too short to have a direction gives zero instead of being normalised.
    return v.magnitude() < 1e-5f ? wf::Vec3{} : v.normalized();
}

wf::Vec3 turned(wf::Vec3 v, float degrees) {
    return wf::Quat::angleAxis(degrees, wf::Vec3::up()) * v;
}

bool finite(wf::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

int gajosLayer() {
    // A layer name the project does not know falls back to the fixed number.
    const int l = wf::LayerMask::nameToLayer("Gajos");
    return l >= 0 ? l : Gajo::kLayerGajos;
}

}  // namespace

wf::Animator* Navigation::animator() const {
    WalkerAI* w = _parent.get();
    return w ? w->Animacao() : nullptr;
}

float Navigation::agentRadius() const {
    const wf::NavMeshAgent* a = _agent.get();
    return a ? a->radius() : 0.5f;
}

float Navigation::agentHeight() const {
    const wf::NavMeshAgent* a = _agent.get();
    return a ? a->height() : 2.0f;
}

void Navigation::init() {
    _agent = getComponent<wf::NavMeshAgent>();
    PERTO_MAS_DIALOGO_SER_POSSIVEL = 1.25f * agentRadius();
    RAIO = agentRadius();
    layer = gajosLayer();
}

void Navigation::start() {
    mask = wf::LayerMask::bit(layer);
    DISTANCE_PERSONAL_SPACE = 4.0f * RAIO;
    if (wf::NavMeshAgent* a = _agent.get()) {
        a->setBaseOffset(-0.1f);
        a->setAcceleration(8.0f);
        a->setRadius(0.5f);
        a->setHeight(2.0f);
        a->setObstacleAvoidanceType(wf::ObstacleAvoidanceType::High);
        a->setAvoidancePriority(50);
        a->setAreaMask(wf::NavMesh::kAllAreas);
        a->setStoppingDistance(PERTO_MAS_DIALOGO_SER_POSSIVEL);
        // The agent must not place the body, since root motion does; moveGajo() feeds the agent's
        // position back by hand.
        a->setUpdatePosition(false);
        a->setAutoBraking(true);
        a->setAutoRepath(true);
        a->setSpeed(2.0f * a->height());
        a->setAngularSpeed(20.0f);
        a->setUpdateRotation(true);
        a->setUpdateUpAxis(true);
    }
    const float r = agentRadius();
    // RAIO divides here, so the radius read in init() must not be zero. At 0.5 the threshold is
    // 0.001.
    VELOCIDADE_MINIMA = 0.0005f / RAIO;
    VELOCIDADE_MINIMA_VEZES2 = 2.0f * VELOCIDADE_MINIMA;
    RAIO_CONGESTAO = 7.0f * RAIO;
    RACIO_ALTURA_RAIO = r / agentHeight();
    if (wf::Animator* an = animator()) layerIndex = std::max(0, an->getLayerIndex("Base Layer"));
    walkBackAnimation = wf::Animator::stringToHash("Base Layer.WalkBack");
    restartAnimation = wf::Animator::stringToHash("Base Layer.Restart");
    rotateLeftAnimation = wf::Animator::stringToHash("Base Layer.turning-left");
    rotateRightAnimation = wf::Animator::stringToHash("Base Layer.turning-right");
    rayOrigin = transform().position() + wf::Vec3::up() * 2.0f * r;
    radius = 0.25f * r;
    distance = 0.5f * r;
}

// The point is kept even when the agent is off the mesh and cannot take it, so update() can still
// turn the body towards it.
void Navigation::setDestination(wf::Vec3 p) {
    destination = p;
    wf::NavMeshAgent* a = _agent.get();
    if (a && a->isOnNavMesh()) a->setDestination(p);
}

void Navigation::startWalking() {
    if (wf::NavMeshAgent* a = _agent.get()) {
        a->setStopped(false);
        a->setUpdateRotation(true);
    }
    locomotionMode = LocomotionMode::MODE_WALKING;
    if (wf::Animator* an = animator()) {
        an->setEnabled(true);
        an->setSpeed(1.0f);
        an->setFloat("value_WalkingSpeed", 1.0f);
        an->setBool("run", false);
        an->setBool("walk", true);
    }
}

void Navigation::startRunning() {
    if (wf::NavMeshAgent* a = _agent.get()) a->setStopped(false);
    locomotionMode = LocomotionMode::MODE_RUNNING;
    if (wf::Animator* an = animator()) {
        an->setEnabled(true);
        an->setFloat("value_WalkingSpeed", 1.0f);
        an->setBool("walk", false);
        an->setBool("run", true);
    }
}

// MODE_STOPPED is what holds the body in place: onAnimatorMove() then takes the clip's rotation
// but not its position. The agent's own turning is switched off until startWalking() restores it.
void Navigation::stopMoving() {
    if (wf::NavMeshAgent* a = _agent.get()) {
        a->setStopped(false);
        a->setUpdateRotation(false);
    }
    locomotionMode = LocomotionMode::MODE_STOPPED;
    if (wf::Animator* an = animator()) {
        an->setBool("run", false);
        an->setBool("walk", false);
    }
}

void Navigation::stepRight() {
    wf::Animator* an = animator();
    if (!an) return;
    const wf::AnimatorStateInfo s = an->currentStateInfo(0);
    // A turning clip still in its first pass is left to finish before another turn may be
    // triggered.
    if (s.isName("turning-right") && s.normalizedTime <= 1.0f) return;
    an->setTrigger("step_right");
}

void Navigation::stepLeft() {
    wf::Animator* an = animator();
    if (!an) return;
    const wf::AnimatorStateInfo s = an->currentStateInfo(0);
    if (s.isName("turning-left") && s.normalizedTime <= 1.0f) return;
    an->setTrigger("step_left");
}

void Navigation::makeOneRotationStep(wf::Vec3 rel) {
    const wf::Vec3 f = transform().forward();
    // The sign tells the side: facing +z with the target at +x gives 1, so right. Straight ahead
    // or behind gives 0 and counts as left.
    if (rel.x * f.z - rel.z * f.x > 0)
        stepRight();
    else
        stepLeft();
}

// Looks for another body just ahead and, if there is one, pushes the agent aside. podeAndar is
// raised anew on each moving step, which also lifts the hold that moveGajo() may have put on it.
void Navigation::fixedUpdate() {
    if (!isMoving()) return;
    podeAndar = true;
    wf::NavMeshAgent* a = _agent.get();
    if (!a) return;
    const float r = a->radius();
    const wf::Vec3 own = transform().position();
    const wf::Vec3 vel = a->velocity();
    // A cast needs a direction; an agent standing still has nobody in its way.
    if (vel.magnitude() < 1e-5f) return;
    wf::Vec3 push{};
    // The cast starts inside the body's own capsule, which never counts (same name): it is
    // passed over before any contact is worked out.
    for (const wf::RaycastHit& hit :
         wf::Physics::sphereCastAll(own, 0.5f * r, vel.normalized(), 1.5f * r, mask,
                                    wf::QueryTriggers::Collide, &gameObject())) {
        wf::GameObject& other = hit.gameObject();
        if (other.layer() != gameObject().layer() || other.name() == gameObject().name()) continue;
        podeAndar = false;
        const wf::Vec3 op = other.transform().position();
        // Away from the neighbour's centre, counted twice, away from the contact point, and along
        // the neighbour's own heading; the first accepted hit settles it.
        push = (own - op) * 2.0f + (own - hit.point) + other.transform().forward() * (2.0f * r);
        break;
    }
    if (podeAndar) return;
    const wf::Vec3 d = unit(push + unit(vel));
    const float angle = wf::Random::range(0, 100) <= 10 ? -15.0f : 15.0f;
    const wf::Vec3 v = turned(d * (2.0f * r), angle);
    // With a radius of 0.5 and a physics step of 0.02, v has length 1 and the agent is moved
    // 0.018.
    const float t = 0.9f * wf::Time::fixedDeltaTime();
    a->setNextPosition(own + v * t);
    a->setVelocity(v * t);
    makeOneRotationStep(v * -1.0f);
}

void Navigation::update() {
    if (!wf::NavMesh::exists()) return;  // the manager has said a mesh is needed
    if (isMoving() && podeAndar) {
        try {
            const bool onMesh = verifyPositionInNavmesh();
            wf::NavMeshAgent* a = _agent.get();
            if (onMesh && a && a->hasPath())
                moveGajo();
            else
                stopAndRestart();
        } catch (const std::exception&) {
            wf::Log::exception("Erro exception");
        }
        return;
    }
    WalkerAI* w = _parent.get();
    GajoCitizen* owner = w ? w->Owner() : nullptr;
    InteractionHandler* h = BehaviorAI::handlerOf(owner);
    // A moving agent that was blocked also gets here and is sent back by podeAndar; what passes is
    // one that is not moving and has no encounter under way, and it sets off again.
    if (!h || h->isInteracting || !podeAndar) return;
    startWalking();
    const wf::Vec3 toDest = destination - transform().position();
    if (wf::Vec3::angle(transform().forward(), toDest) > 120.0f) makeOneRotationStep(toDest);
}

// Checks body and agent separately, as they can drift apart. The result is taken before the
// correction, so a body just put back still returns false and update() goes through
// stopAndRestart(). An agent on neither mesh nor link ends the application.
bool Navigation::verifyPositionInNavmesh() {
    wf::NavMeshHit h;
    inNavMesh = wf::NavMesh::samplePosition(transform().position(), 1.0f, &h);
    wf::NavMeshAgent* a = _agent.get();
    if (a && (a->isOnNavMesh() || a->isOnOffMeshLink())) {
        if (!inNavMesh) fixThoseOutsideNavmesh();
    } else {
        wf::Log::error("Please define a navmesh! / Place the population anchors on the soil");
        QuitGame();
    }
    return inNavMesh;
}

// Puts the body on the nearest mesh edge and records the point. Slots 0 to 4 are filled in turn;
// if the fifth finds them equal to within 0.00001, the corrections are getting nowhere and the
// mode becomes OUTSIDE_NAVMESH. A sixth correction is not recorded and brings the index back to 0.
void Navigation::fixThoseOutsideNavmesh() {
    wf::NavMeshAgent* a = _agent.get();
    wf::NavMeshHit h;
    if (a && a->findClosestEdge(&h) && finite(h.position)) {
        transform().setPosition(h.position);
        if (WalkerAI* w = _parent.get()) setDestination(w->target());
        const int slot = indexListaCorrigidos;
        if (slot <= 4) listaPontosCorrigidos[static_cast<size_t>(slot)] = h.position;
        ++indexListaCorrigidos;
        if (slot == 4) {
            bool same = true;
            for (const wf::Vec3& p : listaPontosCorrigidos)
                same = same && (p - listaPontosCorrigidos[0]).sqrMagnitude() < 1e-10f;
            if (same) locomotionMode = LocomotionMode::OUTSIDE_NAVMESH;
        }
    }
    if (indexListaCorrigidos > 5) indexListaCorrigidos = 0;
}

void Navigation::moveGajo() {
    wf::NavMeshAgent* a = _agent.get();
    wf::Animator* an = animator();
    if (!a) return;
    wf::Transform& t = transform();
    const wf::Vec3 pos = t.position();
    const wf::Vec3 w = a->nextPosition() - pos;
    const float dx = wf::Vec3::dot(w, t.right());
    const float dy = wf::Vec3::dot(w, t.forward());
    const float dt = wf::Time::deltaTime();
    const float s = std::clamp(dt / RACIO_ALTURA_RAIO, 0.0f, 1.0f);
    smoothDeltaPosition = smoothDeltaPosition + (wf::Vec2{dx, dy} - smoothDeltaPosition) * s;
    if (dt > 1e-5f) velocity = smoothDeltaPosition * (1.0f / dt);
    const float speed = velocity.magnitude();
    const bool go = speed > VELOCIDADE_MINIMA && a->remainingDistance() > RAIO;
    if (an) {
        if (locomotionMode == LocomotionMode::MODE_WALKING) {
            an->setBool("walk", go);
            // With RAIO at 0.5: below 0.001 the clip runs at 0.05, below 0.002 at 0.1, and below
            // 0.5 at 0.15; it plays at full speed from there on, or once the destination is within
            // RAIO.
            if (speed < VELOCIDADE_MINIMA)
                an->setSpeed(0.05f);
            else if (speed < VELOCIDADE_MINIMA_VEZES2)
                an->setSpeed(0.1f);
            else if (!go || speed >= RAIO)
                an->setSpeed(1.0f);
            else
                an->setSpeed(0.15f);
        } else if (locomotionMode == LocomotionMode::MODE_RUNNING) {
            an->setBool("run", go);
            if (go && speed < RAIO) an->setSpeed(speed);
        }
        an->setFloat("velx", velocity.x);
        an->setFloat("vely", velocity.y);
    }
    // An agent whose smoothed lead exceeds RAIO is pulled back to 9% of the gap, so it cannot run
    // away from the body.
    if (isMoving() && smoothDeltaPosition.magnitude() > RAIO)
        a->setNextPosition(pos + w * 0.09f);
    else
        a->setNextPosition(pos + w * t.localScale().x);
    if (smoothDeltaPosition.magnitude() < 0.5f * radius) {
        stepRight();
        // Hardly moving: lowering podeAndar keeps update() from walking on until fixedUpdate()
        // raises it again.
        podeAndar = false;
    }
}

void Navigation::stopAndRestart() {
    wf::NavMeshAgent* a = _agent.get();
    WalkerAI* w = _parent.get();
    const wf::Vec3 target = w ? w->target() : destination;
    // A zero vector is taken as no target; the agent is then halted and the restart clip played.
    if (target.sqrMagnitude() > 0.0f) {
        setDestination(target);
        if (a) a->setStopped(false);
        stepRight();
        return;
    }
    if (a) a->setStopped(true);
    if (wf::Animator* an = animator()) an->crossFadeInFixedTime(restartAnimation, 0.1f, layerIndex);
    const wf::Vec3 toDest = target - transform().position();
    if (wf::Vec3::angle(transform().forward(), toDest) > 120.0f) makeOneRotationStep(toDest);
}

void Navigation::lateUpdate() {
    wf::NavMeshAgent* a = _agent.get();
    wf::Animator* an = animator();
    if (!a || !an || !wf::NavMesh::exists()) return;
    if (isMoving() && podeAndar) avoidObstacles();
    if (an->speed() > 1.0f) an->setSpeed(1.0f);
    // A brisk walker gets a turning step only when its heading is over 30 degrees off; a slow one
    // that should be moving gets one anyway, or "nothingToDo" when the controller has no such
    // trigger.
    if (an->speed() >= 0.4f && a->speed() >= 0.4f) {
        if (podeAndar && locomotionMode != LocomotionMode::MODE_STOPPED &&
            wf::Vec3::angle(transform().forward(), a->velocity()) > 30.0f)
            makeOneRotationStep(a->velocity());
        return;
    }
    if (isMoving() && podeAndar) {
        if (ContainsParam(an, "step_right"))
            stepRight();
        else
            an->setTrigger("nothingToDo");
    }
}

// Relies on lateUpdate() having checked that agent and animator exist. Tries the present heading,
// then 30 degrees to either side, and takes the first free one; with none free the agent is halted
// and the clip slowed by a tenth.
void Navigation::avoidObstacles() {
    wf::NavMeshAgent* a = _agent.get();
    wf::Animator* an = animator();
    const wf::Vec3 vel = a->velocity();
    if (vel.magnitude() < 1e-5f) return;
    const wf::Vec3 origin = transform().position() + wf::Vec3::up();
    const float length = 1.25f * a->radius();
    // The body's own capsule is not in its way (the ray starts inside it).
    auto blocked = [&](wf::Vec3 dir) {
        return !wf::Physics::raycastAll(origin, dir, length, wf::Physics::kAllLayers,
                                        wf::QueryTriggers::Collide, &gameObject())
                    .empty();
    };
    if (!blocked(vel)) return;
    // The turned direction is scaled by the frame time: a factor that does not grow with play.
    for (float angle : {30.0f, -30.0f}) {
        const wf::Vec3 dir = turned(vel, angle);
        if (!blocked(dir)) {
            a->setVelocity(dir * wf::Time::deltaTime());
            return;
        }
    }
    a->setStopped(true);
    a->setVelocity({});
    an->setSpeed(an->speed() * 0.9f);
}

void Navigation::onAnimatorMove() {
    wf::Animator* an = animator();
    if (!an) return;
    // Turning clips turn the body (the agent turns it too, slowly, while it walks).
    transform().setRotation(an->rootRotation());
    if (locomotionMode == LocomotionMode::MODE_STOPPED || an->getFloat("value_WalkingSpeed") <= 0)
        return;
    // The clip decides x and z, the mesh the height. With no mesh within 1 of the new place the
    // body stays where it was.
    const wf::Vec3 root = an->rootPosition();
    wf::NavMeshHit h;
    if (wf::NavMesh::samplePosition(root, 1.0f, &h))
        transform().setPosition({root.x, h.position.y, root.z});
}

bool Navigation::ContainsParam(const wf::Animator* controller, std::string_view name) {
    return controller && controller->hasParameter(name);
}

void Navigation::ResetParameters(wf::Animator* controller) {
    if (controller) controller->resetParameters();
}

void Navigation::QuitGame() {
    wf::Application::quit();
}

// Returns whether the body was moved. With a mesh, only the height is taken from it: a step to (3,
// 1.2, 4) over ground at 1 ends at (3, 1, 4). A place with no mesh within 1 is refused.
bool Navigation::moveOnMesh(wf::Transform& body, wf::Vec3 to) {
    if (!wf::NavMesh::exists()) {
        body.setPosition(to);
        return true;
    }
    wf::NavMeshHit h;
    if (!wf::NavMesh::samplePosition(to, 1.0f, &h)) return false;
    body.setPosition({to.x, h.position.y, to.z});
    return true;
}

void Navigation::die() {
    _parent.reset();
}

void Navigation::describe(wf::TypeBuilder<Navigation>& t) {
    t.field("locomotionMode", &Navigation::locomotionMode)
        .field("RAIO", &Navigation::RAIO)
        .field("indexListaCorrigidos", &Navigation::indexListaCorrigidos)
        .op("startWalking", &Navigation::startWalking)
        .op("startRunning", &Navigation::startRunning)
        .op("stopMoving", &Navigation::stopMoving);
}

}  // namespace Crowd
