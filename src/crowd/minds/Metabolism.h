#pragma once
#include <array>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

class DNA;

// Energy, social need, chemical stocks, age and day/night of a citizen; decays every behaviour
// step and is refilled by digestion, trading and encounters.
class Metabolism : public wf::Component {
public:
    static constexpr float multiplierConnectedness = 15.0f;
    static constexpr float multiplierEnergy = 15.0f;

    float metabolicRate_Day = 5.151f;
    float metabolicRate_Night = 1.151f;
    float speedOfChemicalConversion = 5.151f;
    int day_night_cycle_duration = 0;
    float connectedness = 0.0f;
    float decayUnitOfConnectedness = 0.1f;
    float boostConnectednessWithEncounters = 5.0f;
    float connectednessLevelForSuccessThreshold = 0.0f;
    float energy = 0.0f;
    float decayUnitOfEnergy = 0.1f;
    float gajoFomeEnergyThereshold = 0.0f;
    // -1 marks a chemical the agent does not carry.
    std::array<float, 3> chemicals{0.0f, 0.0f, 0.0f};
    float age = 0.0f;
    float digestionTime = 10.0f;
    wf::Ref<DNA> blueprint;
    bool day = true;

    // Rolls chemicals, cycle length, thresholds, energy and connectedness from the genes.
    void initialize(const std::vector<int>& dna);
    // One step: age, day/night, decay, and digestion every 11 steps while energy is below 100.
    void performMetabolicFunctions();
    float convertEnergy();
    void energize();
    void connectedize();
    void die() { blueprint.reset(); }

    static void describe(wf::TypeBuilder<Metabolism>& t);
};

}  // namespace Crowd
