#include "crowd/minds/InteractionAnimations.h"

#include "crowd/population/GajoCitizen.h"
#include "crowd/population/WalkerAI.h"
#include "platform/animation/Animator.h"

namespace Crowd {

InteractionAnimations::InteractionAnimations(GajoCitizen* owner) : _owner(owner) {}

void InteractionAnimations::anima() {
    GajoCitizen* o = _owner.get();
    WalkerAI* w = o ? o->walker.get() : nullptr;
    wf::Animator* a = w ? w->Animacao() : nullptr;
    if (!a) return;
    switch (static_cast<int>(interactionState)) {
        case 0:
            a->setBool("noInitiativeLose", true);
            a->setBool("ataca", true);
            break;
        case 1:
            a->setBool("noInitiativeWin", true);
            a->setBool("ataca", true);
            break;
        case 2:
            a->setBool("initiativeLose", true);
            a->setBool("ataca", true);
            break;
        case 3:
            a->setBool("initiativeWin", true);
            a->setBool("ataca", true);
            break;
        case 4:
        case 6:
            a->setBool("initiativeLose", false);
            a->setBool("mate", true);
            break;
        case 5:
            a->setBool("noInitiativeWin", true);
            a->setBool("mate", true);
            break;
        case 7:
            a->setBool("initiativeWin", true);
            a->setBool("mate", true);
            break;
        case 8:
            a->setInteger("action", 1);
            break;
        case 9:
            a->setInteger("action", 2);
            a->setBool("mate", true);
            break;
        case 10:
            a->setInteger("action", 3);
            a->setBool("mate", true);
            break;
        case 11:
            a->setInteger("action", 4);
            a->setBool("mate", true);
            break;
        case 12:
            a->setInteger("action", 5);
            a->setBool("ataca", true);
            break;
        case 13:
            a->setInteger("action", 6);
            a->setBool("ataca", true);
            break;
        case 14:
            a->setInteger("action", 7);
            a->setBool("ataca", true);
            break;
        case 15:
            a->setInteger("action", 8);
            break;
        default:
            break;
    }
}

}  // namespace Crowd
