#pragma once
#include <string>

namespace Crowd {

class BehaviorAI;
class InteractionHandler;

// Appraisal of one behaviour step: motivation and urgency from the agent's needs and its
// current interaction, their weighted sum plus the bonus carried from the step before.
class Rewards {
public:
    explicit Rewards(BehaviorAI& parent);

    float _mot = 0.0f;
    float _urg = 0.0f;
    float _dom = 0.0f;
    float mWeight = 0.25f;
    float uWeight = 0.25f;
    float dWeight = 0.25f;
    std::string debugString;
    BehaviorAI* _parent = nullptr;
    float rTotal = 0.0f;
    InteractionHandler* _interaction = nullptr;

    float calculatesAppraisal();
    float mot();
    float urg();
    void determinesBonusReward(int action, float value);
    void die();
};

}  // namespace Crowd
