/*
 * Translates the interaction code chosen by the mind into animator parameters. The outcome codes 0
 * to 7 raise boolean flags, while the later codes set an "action" number, often with a "mate" or
 * "ataca" flag beside it. Flags raised here stay up until something lowers them, which
 * InteractionHandler::resetInteractionAnimationVariables does for all the booleans used here,
 * though not for "action".
 */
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
    // Owner, walker and animator may each be absent; then the call does nothing and the stored
    // code remains for a later call.
    if (!a) return;
    using enum MyState;
    switch (interactionState) {
        case ATACK_NOinitiative_LOSE:
            a->setBool("noInitiativeLose", true);
            a->setBool("ataca", true);
            break;
        case ATACK_NOinitiative_WIN:
            a->setBool("noInitiativeWin", true);
            a->setBool("ataca", true);
            break;
        case ATACK_YESinitiative_LOSE:
            a->setBool("initiativeLose", true);
            a->setBool("ataca", true);
            break;
        case ATACK_YESinitiative_WIN:
            a->setBool("initiativeWin", true);
            a->setBool("ataca", true);
            break;
        // Losing a mating looks the same whichever side took the initiative, so both codes share
        // one branch.
        case MATE_NOinitiative_LOSE:
        case MATE_YESinitiative_LOSE:
            a->setBool("initiativeLose", false);
            a->setBool("mate", true);
            break;
        case MATE_NOinitiative_WIN:
            a->setBool("noInitiativeWin", true);
            a->setBool("mate", true);
            break;
        case MATE_YESinitiative_WIN:
            a->setBool("initiativeWin", true);
            a->setBool("mate", true);
            break;
        case REPOUSO:
            // From here on the action number is the code minus 7: REPOUSO is 8 and gives 1,
            // ATACAPRODUTOR is 15 and gives 8. A new code must keep the numbers the animator
            // expects.
            a->setInteger("action", 1);
            break;
        case CONHECIDO:
            a->setInteger("action", 2);
            a->setBool("mate", true);
            break;
        case DESCONHECIDO:
            a->setInteger("action", 3);
            a->setBool("mate", true);
            break;
        case ATTEMPTMATE:
            a->setInteger("action", 4);
            a->setBool("mate", true);
            break;
        case PREYCONHECIDA:
            a->setInteger("action", 5);
            a->setBool("ataca", true);
            break;
        case PREYDESCONHECIDA:
            a->setInteger("action", 6);
            a->setBool("ataca", true);
            break;
        case ATACA:
            a->setInteger("action", 7);
            a->setBool("ataca", true);
            break;
        case ATACAPRODUTOR:
            a->setInteger("action", 8);
            break;
        // Reached by raw codes from set(int) that match no enumerator.
        default:
            break;
    }
}

}  // namespace Crowd
