/*
 * Sets seven interaction booleans to false on the animator whose state is being left, whichever
 * state or layer that is, since both arguments are ignored.
 */
#include "crowd/minds/ResetVariablesInteraction.h"

#include "platform/animation/Animator.h"

namespace Crowd {

void ResetVariablesInteraction::onStateExit(wf::Animator& animator,
                                            const wf::AnimatorStateInfo& /*state*/,
                                            int /*layerIndex*/) {
    for (const char* f : {"ataca", "mate", "interact", "noInitiativeWin", "noInitiativeLose",
                          "initiativeWin", "initiativeLose"})
        animator.setBool(f, false);
}

}  // namespace Crowd
