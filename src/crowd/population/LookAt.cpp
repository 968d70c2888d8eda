/*
 * Brings an interacting citizen round to face its partner. rotateBodyToPartner(), called from
 * GajoCitizen::update(), lets determinesOrientation() judge how the two stand, triggers a turning
 * step while isRotating holds, and ends in snapToInteractor(), which acts once the pair is marked
 * face to face. During the turning steps onAnimatorMove() applies the motion of the clips.
 */
#include "crowd/population/LookAt.h"

#include "crowd/minds/BehaviorAI.h"
#include "crowd/minds/InteractionHandler.h"
#include "crowd/population/GajoCitizen.h"
#include "crowd/population/Navigation.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

void LookAt::start() {
    if (auto* body = getComponent<wf::Rigidbody>())
        body->setConstraints(wf::RigidbodyConstraints::FreezePositionY);
    gajo = getComponent<GajoCitizen>();
    anim = getComponent<wf::Animator>();
}

GajoCitizen* LookAt::partner() const {
    InteractionHandler* h = BehaviorAI::handlerOf(gajo.get());
    return h ? h->interactingPartner() : nullptr;
}

void LookAt::rotateBodyToPartner() {
    InteractionHandler* h = BehaviorAI::handlerOf(gajo.get());
    GajoCitizen* p = partner();
    if (!h || !p || !h->isInteracting) return;
    determinesOrientation();
    if (isRotating) {
        WalkerAI* w = gajo->walker.get();
        if (Navigation* n = w ? w->getNavigation() : nullptr)
            n->makeOneRotationStep(p->position() - transform().position());
    } else if (wf::Animator* a = anim.get()) {
        a->setSpeed(1.0f);
    }
    snapToInteractor(dotOrientacoes);
}

// D is minus the distance to the partner along our forward axis, so it depends on how far apart
// they are as well as on the angle. A partner 2 ahead gives -2 and sets "frente_a_frente"; one
// 0.95 ahead gives -0.95 and keeps turning at speed 1.05; one behind gives a positive D and speed
// 2.5.
void LookAt::determinesOrientation() {
    GajoCitizen* p = partner();
    wf::Animator* a = anim.get();
    if (!p || !a) return;
    wf::Transform& me = transform();
    wf::Transform& them = p->gameObject().transform();
    float D = wf::Vec3::dot(me.forward(), me.position() - them.position());
    if (D < -0.1f) {
        const float now = wf::Vec3::distance(me.position(), them.position());
        const float moved = wf::Vec3::distance(me.position() + me.forward() * 0.01f,
                                               them.position() + them.forward() * 0.01f);
        // 999 forces the fastest turn, or an immediate snap if the pair is already marked face to
        // face.
        if (moved > now) D = 999.0f;  // they face away from each other
    }
    dotOrientacoes = D;
    if (a->getBool("frente_a_frente")) {
        a->setSpeed(1.0f);
        isRotating = false;
        return;
    }
    if (D > -1.001f) {
        a->setSpeed(D > 0 ? 2.5f : D > -0.925f ? 1.25f : 1.05f);
        isRotating = true;
        return;
    }
    a->setSpeed(1.0f);
    isRotating = false;
    a->setBool("frente_a_frente", true);
}

void LookAt::snapToInteractor(float dot) {
    wf::Animator* a = anim.get();
    GajoCitizen* p = partner();
    if (!a || !p || !a->getBool("frente_a_frente")) return;
    targetDir = p->position() - transform().position();
    // Flattened so that the body stays upright; with no horizontal distance left there is no
    // direction to look in.
    targetDir.y = 0;
    if (targetDir.sqrMagnitude() < 1e-10f) return;
    const wf::Quat look = wf::Quat::lookRotation(targetDir);
    if (dot < -0.25f || dot > 0.25f) {
        transform().setRotation(look);
        return;
    }
    speed = 0.5f;
    transform().setRotation(
        wf::Quat::rotateTowards(transform().rotation(), look, speed * wf::Time::deltaTime()));
}

void LookAt::onAnimatorMove() {
    InteractionHandler* h = BehaviorAI::handlerOf(gajo.get());
    wf::Animator* a = anim.get();
    if (!h || !a || !h->isInteracting || !h->interactingPartner() || !isRotating) return;
    // The turn is applied even when moveOnMesh() refuses the step.
    transform().setRotation(a->targetRotation());
    // The turning and stepping-back clips move the body too, but never off the walkable ground.
    Navigation::moveOnMesh(transform(), a->targetPosition());
}

void LookAt::describe(wf::TypeBuilder<LookAt>& t) {
    t.field("isRotating", &LookAt::isRotating).field("dotOrientacoes", &LookAt::dotOrientacoes);
}

}  // namespace Crowd
