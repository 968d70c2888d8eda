#pragma once
#include "crowd/population/BodyAnimator.h"

namespace Crowd {

// Carried by the body controller's interaction states: leaving one clears the interaction
// flags, so the next state does not replay them. The engine's animator calls it once hooked up.
class ResetVariablesInteraction {
public:
    void onStateExit(BodyAnimator& animator) const;
};

}  // namespace Crowd
