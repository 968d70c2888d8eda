/*
 * Holds the settings of one walking agent and gives access to its state in the Detour crowd.
 * Position, velocity, path and corners are not copied here: the queries look up the crowd entry
 * through system_ when called, and fall back to resting values when there is none. onEnable asks
 * the navigation system to take the agent in, and onDisable or the destructor takes it out.
 * Setters for values that the crowd keeps its own copy of mark the parameters dirty instead of
 * touching the crowd directly.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {
Vec3 vec(const float* f) {
    return {f[0], f[1], f[2]};
}
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    // An agent that is still joined has to leave before its memory goes.
    if (system_) system_->remove(*this);
}

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed_)
        .field("acceleration", &NavMeshAgent::acceleration_)
        .field("angularSpeed", &NavMeshAgent::angularSpeed_)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance_)
        .field("radius", &NavMeshAgent::radius_)
        .field("height", &NavMeshAgent::height_)
        .field("baseOffset", &NavMeshAgent::baseOffset_)
        .field("obstacleAvoidanceType", &NavMeshAgent::avoidance_)
        .field("avoidancePriority", &NavMeshAgent::priority_)
        .field("areaMask", &NavMeshAgent::areaMask_)
        .field("isStopped", &NavMeshAgent::stopped_)
        .field("autoBraking", &NavMeshAgent::autoBraking_)
        .field("autoRepath", &NavMeshAgent::autoRepath_)
        .field("updatePosition", &NavMeshAgent::updatePosition_)
        .field("updateRotation", &NavMeshAgent::updateRotation_)
        .field("updateUpAxis", &NavMeshAgent::updateUpAxis_)
        .op("resetPath", &NavMeshAgent::resetPath);
}

void NavMeshAgent::onEnable() {
    // An agent that already has a system is not added a second time. The system is reached through
    // the object's own scene, and an engine without navigation leaves the agent idle.
    if (!system_)
        if (auto* s = gameObject().scene().engine().system<NavigationSystem>()) s->add(*this);
}

void NavMeshAgent::onDisable() {
    if (system_) system_->remove(*this);
}

void NavMeshAgent::setSpeed(float v) {
    speed_ = v;
    paramsChanged();
}
void NavMeshAgent::setAcceleration(float v) {
    acceleration_ = v;
    paramsChanged();
}
void NavMeshAgent::setRadius(float v) {
    radius_ = v;
    paramsChanged();
}
void NavMeshAgent::setHeight(float v) {
    height_ = v;
    paramsChanged();
}
void NavMeshAgent::setObstacleAvoidanceType(ObstacleAvoidanceType v) {
    avoidance_ = v;
    paramsChanged();
}
void NavMeshAgent::setAvoidancePriority(int v) {
    priority_ = v;
    paramsChanged();
}
void NavMeshAgent::setAreaMask(int v) {
    areaMask_ = v;
    paramsChanged();
}
void NavMeshAgent::setUpdatePosition(bool v) {
    updatePosition_ = v;
    // The last position written by the crowd dates from before the switch, and the game may have
    // moved the object since, so it no longer counts.
    wrote_ = false;
}

bool NavMeshAgent::setDestination(Vec3 target) {
    // Without a system there is no crowd to plan the path, so the request is refused and not kept
    // for later.
    if (!system_) {
        Log::error("NavMeshAgent on '" + gameObject().name() +
                   "': setDestination can only be called on an active agent placed on a "
                   "navigation mesh");
        return false;
    }
    return system_->setDestination(*this, target);
}

Vec3 NavMeshAgent::destination() const {
    if (hasDestination_) return destination_;
    return transform().position();
}

void NavMeshAgent::resetPath() {
    // The system clears its own path data as well; an agent outside it has just the flag to drop.
    if (system_)
        system_->resetPath(*this);
    else
        hasDestination_ = false;
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    return ag ? vec(ag->vel) : Vec3{};
}

void NavMeshAgent::setVelocity(Vec3 v) {
    dtCrowdAgent* ag = system_ ? system_->editableCrowdAgent(*this) : nullptr;
    // One test covers all three parts, because a NaN or an infinity in any of them makes the sum
    // non-finite, even for opposite infinities, which add to NaN. Such a value would spread
    // through the crowd's steering.
    if (!ag || !std::isfinite(v.x + v.y + v.z)) return;
    ag->vel[0] = v.x;
    ag->vel[1] = v.y;
    ag->vel[2] = v.z;
}

Vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    return ag ? vec(ag->dvel) : Vec3{};
}

Vec3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    // The crowd works on the mesh surface, so the fallback takes the base offset off: an object at
    // height 1.5 with offset 0.5 answers 1.
    return ag ? vec(ag->npos) : transform().position() - Vec3{0, baseOffset_, 0};
}

void NavMeshAgent::setNextPosition(Vec3 p) {
    if (system_) system_->moveAgent(*this, p);
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    return ag ? remainingDistanceOf(*ag) : 0.0f;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    // Valid means that a path to the target is in use; while one is still being planned this is
    // false and pathPending() is true.
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    // The request passes through these states in turn: just asked for, waiting for a place in the
    // path queue, and waiting for the queue's result.
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

Vec3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    if (!ag) return transform().position();
    // Corners are stored as consecutive x, y, z triples with the nearest first, so the start of
    // the array is the next corner.
    return ag->ncorners > 0 ? vec(ag->cornerVerts) : vec(ag->npos);
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    // Being in the crowd is not enough: Detour marks an agent invalid when it has no polygon to
    // stand on.
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavMeshAgent::isOnOffMeshLink() const {
    const dtCrowdAgent* ag = system_ ? system_->crowdAgent(*this) : nullptr;
    return ag && ag->state == DT_CROWDAGENT_STATE_OFFMESH;
}

bool NavMeshAgent::warp(Vec3 position) {
    if (!system_) {
        Log::warning("NavMeshAgent on '" + gameObject().name() + "': warp needs an active agent");
        return false;
    }
    return system_->warp(*this, position);
}

bool NavMeshAgent::findClosestEdge(NavMeshHit* hit) const {
    NavMeshHit h;
    bool found = system_ && system_->agentClosestEdge(*this, h);
    // The result is copied out on failure as well, so the caller never reads stale values, and a
    // null pointer is accepted.
    if (hit) *hit = h;
    return found;
}

}  // namespace wf
