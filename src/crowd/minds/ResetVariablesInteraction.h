#pragma once
#include "platform/animation/StateBehaviour.h"

namespace Crowd {

// Carried by the body controller's interaction states: leaving one clears the interaction
// flags, so the next state does not replay them.
class ResetVariablesInteraction : public wf::StateBehaviour {
public:
    void onStateExit(wf::Animator& animator, const wf::AnimatorStateInfo& state,
                     int layerIndex) override;
};

}  // namespace Crowd
