#include "crowd/population/Navigation.h"

#include "crowd/population/WalkerAI.h"

namespace Crowd {

void Navigation::init() {
    PERTO_MAS_DIALOGO_SER_POSSIVEL = 1.25f * agentRadius;
    RAIO = agentRadius;
}

void Navigation::startWalking() {
    agentStopped = false;
    agentUpdatesRotation = true;
    locomotionMode = LocomotionMode::MODE_WALKING;
    if (WalkerAI* w = _parent.get(); w && w->Animacao()) {
        BodyAnimator* a = w->Animacao();
        a->enabled = true;
        a->speed = 1.0f;
        a->setFloat("value_WalkingSpeed", 1.0f);
        a->setBool("run", false);
        a->setBool("walk", true);
    }
}

void Navigation::startRunning() {
    agentStopped = false;
    locomotionMode = LocomotionMode::MODE_RUNNING;
    if (WalkerAI* w = _parent.get(); w && w->Animacao()) {
        BodyAnimator* a = w->Animacao();
        a->enabled = true;
        a->setFloat("value_WalkingSpeed", 1.0f);
        a->setBool("walk", false);
        a->setBool("run", true);
    }
}

void Navigation::stopMoving() {
    agentStopped = false;
    agentUpdatesRotation = false;
    locomotionMode = LocomotionMode::MODE_STOPPED;
    if (WalkerAI* w = _parent.get(); w && w->Animacao()) {
        w->Animacao()->setBool("run", false);
        w->Animacao()->setBool("walk", false);
    }
}

void Navigation::die() {
    _parent.reset();
}

void Navigation::describe(wf::TypeBuilder<Navigation>& t) {
    t.field("locomotionMode", &Navigation::locomotionMode)
        .field("RAIO", &Navigation::RAIO)
        .field("agentRadius", &Navigation::agentRadius)
        .field("agentHeight", &Navigation::agentHeight)
        .op("startWalking", &Navigation::startWalking)
        .op("startRunning", &Navigation::startRunning)
        .op("stopMoving", &Navigation::stopMoving);
}

}  // namespace Crowd
