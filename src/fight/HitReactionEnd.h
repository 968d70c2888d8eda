#pragma once
#include "platform/animation/StateBehaviour.h"

// Put on the player's hit-reaction state: the fighter's code raises "GetHit" on every blow and
// never lowers it, so the reaction lowers it as it starts and plays once per blow.
class HitReactionEnd : public wf::StateBehaviour {
public:
    void onStateEnter(wf::Animator& animator, const wf::AnimatorStateInfo& state,
                      int layer) override;
};
