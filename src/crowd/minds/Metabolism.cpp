/*
 * Derives a citizen's bodily values from its genes and then wears them down step by step.
 * `initialize` has to run first: it sets the thresholds that `energize` and `connectedize` start
 * from, and fetches the DNA component that supplies the ageing rate. Each later step ages the
 * citizen, may flip day and night, lowers both needs and, when digestion is due, turns chemical
 * stock into energy.
 */
#include "crowd/minds/Metabolism.h"

#include <cmath>

#include "crowd/minds/DNA.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

void Metabolism::initialize(const std::vector<int>& dna) {
    blueprint = getComponent<DNA>();
    chemicals = {-1.0f, -1.0f, -1.0f};
    const int g10 = DNA::geneAt(&dna, 10), g11 = DNA::geneAt(&dna, 11), g12 = DNA::geneAt(&dna, 12);
    if (g10 == 1) chemicals[0] = static_cast<float>(wf::Random::range(0, 200));
    if (g11 == 1) chemicals[1] = static_cast<float>(wf::Random::range(0, 200));
    // Every agent carries at least one chemical.
    if (g12 == 1 || (g10 == 0 && g11 == 0))
        chemicals[2] = static_cast<float>(wf::Random::range(0, 200));

    // The cycle length is the decoded value plus a random share of up to a third of it: 6 with a
    // roll of 0.5 gives 6 + 1 = 7.
    const int s = DNA::decode(&dna, 19, 3);
    day_night_cycle_duration =
        s + static_cast<int>(wf::Random::value() * static_cast<float>(s) / 3.0f);

    // A decoded 2 gives 2 * 15 + 15 = 45. The added 15 keeps a decoded 0 from producing a zero
    // threshold, which matters because `Rewards` divides by both thresholds.
    gajoFomeEnergyThereshold =
        static_cast<float>(DNA::decode(&dna, 40, 2)) * multiplierEnergy + 15.0f;
    connectednessLevelForSuccessThreshold =
        static_cast<float>(DNA::decode(&dna, 13, 2)) * multiplierConnectedness + 15.0f;
    energize();
    connectedize();
}

// Starts from 80% of the threshold plus a random part, so a citizen can begin hungry. With a
// threshold of 45 and a roll of 0.5 the result is 45 + 25 - 9 = 61.
void Metabolism::energize() {
    const float t = gajoFomeEnergyThereshold;
    energy = t + 50.0f * wf::Random::value() - t / 5.0f;
}

void Metabolism::connectedize() {
    const float t = connectednessLevelForSuccessThreshold;
    connectedness = t + 50.0f * wf::Random::value() - t / 5.0f;
}

void Metabolism::performMetabolicFunctions() {
    // Without a blueprint the age stands still, but the rest of the step runs.
    if (DNA* b = blueprint.get()) age += b->agingFactor;
    // Minutes of play, halves to the even neighbour; while it equals the cycle length, day
    // flips at every step.
    const int m = static_cast<int>(std::nearbyint(wf::Time::time() / 60.0));
    if (m == day_night_cycle_duration) day = !day;
    const float rate = day ? metabolicRate_Day : metabolicRate_Night;
    // Neither need has a floor here; `Rewards` treats negative values as 0. At the default rates a
    // step costs about 0.515 by day and 0.115 by night.
    connectedness -= decayUnitOfConnectedness * rate;
    energy -= rate * decayUnitOfEnergy;
    // The timer keeps falling while energy is 100 or more, so an overdue digestion happens on the
    // first step that finds energy below 100.
    digestionTime -= 1.0f;
    if (digestionTime < 0.0f && energy < 100.0f) {
        digestionTime = 10.0f;
        energy += convertEnergy();
    }
}

// Each stock above 0 gives up one unit per call, and absent chemicals at -1 are skipped. At the
// default speed a stock of 12 goes to 6.849, 1.698, then -3.453, yielding energy twice.
float Metabolism::convertEnergy() {
    float result = 0.0f;
    for (float& c : chemicals) {
        if (c > 0.0f) {
            c -= speedOfChemicalConversion;
            // A stock that runs out here is spent without yielding energy.
            if (c > 0.0f) result += speedOfChemicalConversion;
        }
    }
    return result < speedOfChemicalConversion ? 0.0f : result;
}

void Metabolism::describe(wf::TypeBuilder<Metabolism>& t) {
    t.field("metabolicRate_Day", &Metabolism::metabolicRate_Day)
        .field("metabolicRate_Night", &Metabolism::metabolicRate_Night)
        .field("speedOfChemicalConversion", &Metabolism::speedOfChemicalConversion)
        .field("day_night_cycle_duration", &Metabolism::day_night_cycle_duration)
        .field("connectedness", &Metabolism::connectedness)
        .field("decayUnitOfConnectedness", &Metabolism::decayUnitOfConnectedness)
        .field("boostConnectednessWithEncounters", &Metabolism::boostConnectednessWithEncounters)
        .field("connectednessLevelForSuccessThreshold",
               &Metabolism::connectednessLevelForSuccessThreshold)
        .field("energy", &Metabolism::energy)
        .field("decayUnitOfEnergy", &Metabolism::decayUnitOfEnergy)
        .field("gajoFomeEnergyThereshold", &Metabolism::gajoFomeEnergyThereshold)
        .field("chemicals", &Metabolism::chemicals)
        .field("age", &Metabolism::age)
        .field("digestionTime", &Metabolism::digestionTime)
        .field("day", &Metabolism::day);
}

}  // namespace Crowd
