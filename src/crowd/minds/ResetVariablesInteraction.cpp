#include "crowd/minds/ResetVariablesInteraction.h"

namespace Crowd {

void ResetVariablesInteraction::onStateExit(BodyAnimator& animator) const {
    for (const char* f : {"ataca", "mate", "interact", "noInitiativeWin", "noInitiativeLose",
                          "initiativeWin", "initiativeLose"})
        animator.setBool(f, false);
}

}  // namespace Crowd
