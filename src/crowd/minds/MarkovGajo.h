#pragma once
#include <vector>

#include "crowd/minds/Estado.h"

namespace Crowd {

class BehaviorAI;

// One citizen's Markov chain: its current behaviour state, the choice of the next one from the
// transitions whose sensor conditions hold, and a private copy of the template whose weights
// the step's reward reinforces.
class MarkovGajo {
public:
    explicit MarkovGajo(BehaviorAI* parent);

    BehaviorAI* parent = nullptr;
    std::vector<Estado> stateList;
    int currentState = 0;
    int previousState = 0;
    int familiaridadeComEstadoMarkov = 0;

    // Chooses against the shared template (weights and counters there), not the private copy.
    int processMarkovChoice();
    // Reinforces the transition just taken in the private copy; its rivals share the loss.
    void updatesChain(float reward);
    void showInternalMarkov() const;
    void die();

    // Whether every sensor of the condition holds for the parent's current flags.
    bool conditionHolds(const std::vector<Sensor>& condicao) const;
    bool longeHolds() const;
    bool pertoHolds() const;
};

}  // namespace Crowd
