/*
 * Clears the flag on entry, whichever layer the state plays on.
 */
#include "fight/HitReactionEnd.h"

#include "platform/animation/Animator.h"

void HitReactionEnd::onStateEnter(wf::Animator& animator, const wf::AnimatorStateInfo&, int) {
    animator.setBool("GetHit", false);
}
