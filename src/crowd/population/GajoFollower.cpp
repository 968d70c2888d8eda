/*
 * Steers one walker after another by giving it a new mesh destination and, in most cases, a new
 * speed on each update. The setup stores the leader, starts the walk and derives three distance
 * bands from the agent's radius. Updates do nothing until that setup is done and a fixed step has
 * run, and then go to the adult or the child routine. Both routines decide who is ahead by
 * comparing straight-line distances to the leader's destination, and both may change the leader's
 * velocity when the follower has dropped too far behind.
 */
#include "crowd/population/GajoFollower.h"

#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {
namespace {
wf::NavMeshAgent* agentOf(Gajo& g) {
    return g.getComponent<wf::NavMeshAgent>();
}
}  // namespace

void GajoFollower::init(Gajo* pai, WalkingMode type) {
    walkingMode = type;
    initializeGajo();
    _pai = pai;
    wf::NavMeshAgent* a = agentOf(*this);
    Navigation* n = walker ? walker->getNavigation() : nullptr;
    if (a && a->isOnNavMesh() && pai && n) {
        n->setDestination(pai->transform().position());
        n->startWalking();
    }
    if (wf::Animator* an = anim.get(); an && an->gameObject().activeInHierarchy())
        an->setBool("walk", true);
    orientation = {};
    rotSpeed = 0.05f;
    step = wf::Time::deltaTime() * 0.05f;
    // The bands scale with the agent's size: a radius of 0.5, also used when there is no agent,
    // gives 2.0, 1.5 and 1.0.
    const float r = a ? a->radius() : 0.5f;
    runningDistance = 4 * r;
    threeQuarterRunningDistance = 3 * r;
    halfRunningDistance = 2 * r;
    isReady = true;
}

void GajoFollower::update() {
    if (!isReady || !podeAndar) return;
    Gajo* pai = _pai.get();
    if (!pai || !pai->walker) return;
    // This is in radians, at 0.05 radians a second; the child routine converts it to degrees
    // before turning.
    step = rotSpeed * wf::Time::deltaTime();
    if (walkingMode == WalkingMode::ADULT)
        followAsAdult(*pai);
    else
        followAsChild(*pai);
}

void GajoFollower::followAsAdult(Gajo& pai) {
    wf::NavMeshAgent* own = agentOf(*this);
    wf::NavMeshAgent* leader = agentOf(pai);
    Navigation* nav = walker ? walker->getNavigation() : nullptr;
    wf::Animator* an = anim.get();
    wf::Animator* leaderAnim = pai.anim.get();
    if (!own || !leader || !nav) return;
    wf::Transform& lt = pai.walker->transform();
    const wf::Vec3 me = transform().position();
    const wf::Vec3 lp = lt.position();
    const float r = own->radius();
    const float leaderSpeed = leader->speed();
    const float MA = leaderAnim ? leaderAnim->getFloat("value_MoodArousal") : 0.0f;
    // Gives a zero vector when already at the destination, because normalizing a near-zero length
    // would give no usable direction.
    auto dirToDestination = [&] {
        const wf::Vec3 d = destination - transform().position();
        return d.magnitude() < 1e-5f ? wf::Vec3{} : d.normalized();
    };

    const wf::Vec3 R = lt.right();
    // Picks the leader's left or right, whichever is nearer, and moves out by this agent's radius,
    // so the follower walks beside the leader and does not cross over.
    closestSide = wf::Vec3::distance(me, lp + R) < wf::Vec3::distance(me, lp - R) ? R * r : R * -r;
    destination = leader->steeringTarget() + closestSide;
    nav->startWalking();
    if (an) an->setBool("walk", true);
    distanceToPai = wf::Vec3::distance(me, lp);
    const wf::Vec3 dir = dirToDestination();

    const bool ahead = wf::Vec3::distance(lp, leader->destination()) >
                       wf::Vec3::distance(me, leader->destination());
    // When ahead, the follower slows down so that the leader can catch up, and its mood drops
    // below the leader's the larger the gap is: 0.95, 0.85, then 0.75 of it.
    if (ahead) {
        if (distanceToPai > runningDistance) {
            destination = lp + leader->velocity();
            mood = 0.75f * MA;
            own->setSpeed(0.5f * leaderSpeed);
        } else if (distanceToPai > halfRunningDistance) {
            velocity = lt.forward() * 2.0f + dir;
            mood = 0.85f * MA;
            own->setSpeed(leaderSpeed / 10.0f);
        } else {
            velocity = (lt.forward() + dir) * 0.1f;
            own->setSpeed(leaderSpeed / 10.0f);
            mood = 0.95f * MA;
        }
    } else if (distanceToPai > runningDistance) {
        velocity = {};
        own->setSpeed(3.0f * leaderSpeed);
        // Holds the leader back while the follower runs at three times its speed. At a distance of
        // 3 the leader keeps 0.9 / 3, or 30%, of its velocity.
        leader->setVelocity(leader->velocity() * (0.9f / distanceToPai));
        mood = 1.25f * MA;
    } else if (distanceToPai > threeQuarterRunningDistance) {
        velocity = dir * threeQuarterRunningDistance;
        mood = 1.1f * MA;
        // The two middle bands use fixed speeds, not multiples of the leader's. With a radius of
        // 0.5, a gap of 1.7 gives speed 3 and a gap of 1.2 gives speed 2.
        own->setSpeed(3.0f);
    } else if (distanceToPai > halfRunningDistance) {
        velocity = dir * halfRunningDistance;
        mood = 1.05f * MA;
        own->setSpeed(2.0f);
    } else {
        velocity = lt.forward() + closestSide + dir * r;
        mood = MA;
    }
    // The offset moves the goal and is not the agent's own velocity, so a longer offset means
    // aiming further ahead.
    nav->setDestination(destination + velocity);
    if (an) an->setFloat("value_MoodArousal", mood);
}

void GajoFollower::followAsChild(Gajo& pai) {
    wf::NavMeshAgent* own = agentOf(*this);
    wf::NavMeshAgent* leader = agentOf(pai);
    Navigation* nav = walker ? walker->getNavigation() : nullptr;
    wf::Animator* an = anim.get();
    if (!own || !leader || !nav) return;
    wf::Transform& lt = pai.walker->transform();
    const wf::Vec3 me = transform().position();
    const wf::Vec3 lp = lt.position();
    // Drawn again on each update: above 5 the child aims to the leader's right, otherwise to the
    // left, two leader radii out and three units in front.
    const float k = wf::Random::range(0.0f, 10.0f);
    const wf::Vec3 side = (k > 5 ? lt.right() : lt.right() * -1.0f) * (2.0f * leader->radius());
    nav->setDestination(lp + lt.forward() * 3.0f + side);
    if (an) an->setFloat("value_MoodArousal", 1.0f);

    const bool ahead = wf::Vec3::distance(lp, leader->destination()) >
                       wf::Vec3::distance(me, leader->destination());
    if (ahead) {
        // A child that is ahead stops and turns slowly to the leader. The height difference is
        // dropped so that it stays upright, and the return leaves the walk and run flags as they
        // are.
        own->setVelocity({});
        const wf::Vec3 toLeader = lp - me;
        if (toLeader.sqrMagnitude() > 1e-10f)
            transform().setRotation(wf::Quat::rotateTowards(
                transform().rotation(), wf::Quat::lookRotation({toLeader.x, 0, toLeader.z}),
                step * wf::kRad2Deg));
        return;
    }
    if (wf::Vec3::distance(me, lp) <= runningDistance) {
        own->setSpeed(leader->speed() / 1.5f);
        own->setVelocity(leader->velocity());
    } else {
        own->setSpeed(2.0f * leader->speed());
        const wf::Vec3 back = me - lp;
        // Sends the leader back toward the child at one unit a second, or stops it when the two
        // are on the same spot.
        leader->setVelocity(back.magnitude() < 1e-5f ? wf::Vec3{} : back.normalized());
        destination = leader->steeringTarget();
    }
    if (an) {
        an->setBool("walk", false);
        an->setBool("run", true);
    }
}

void GajoFollower::describe(wf::TypeBuilder<GajoFollower>& t) {
    t.field("walkingMode", &GajoFollower::walkingMode).field("podeAndar", &GajoFollower::podeAndar);
}

}  // namespace Crowd
