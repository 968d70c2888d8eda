/*
 * Records whom an agent has dealt with and how often it went well. `setInteractionPartner` looks
 * up the partner's genome among the living citizens, updates or appends that partner's record,
 * then advances the overall totals. The two queries scan the same list by partner id.
 */
#include "crowd/minds/MemoryOfRelationships.h"

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/GajoCitizen.h"

namespace Crowd {

void MemoryOfRelationships::setInteractionPartner(int val, float success,
                                                  TypeRelationship typeRelationship) {
    // Returns before any field changes, so the last partner and interaction type stay in place.
    if (typeRelationship == TypeRelationship::VOID) return;
    idInteractionPartner = val;

    // This all-zero genome is what gets remembered when no living citizen with a blueprint has the
    // id.
    Genome remembered = std::make_shared<std::vector<int>>(static_cast<size_t>(DNA::DNA_LENGHT), 0);
    for (auto& ref : CitizenFactory::listaGajos) {
        GajoCitizen* g = ref.get();
        if (g && g->id == val && g->iEstado == GajoState::VIVO && g->blueprint)
            remembered = g->blueprint->dna;  // by reference; the last match wins
    }

    IndividualRelatioship* found = nullptr;
    for (auto& r : listOfInteractionPartners)
        if (r.id == val) {
            found = &r;
            break;
        }
    if (found) {
        // Copied before the increment, so it counts earlier meetings only: on the third meeting it
        // becomes 2 while the record goes to 3.
        totalInteracoesComEsteGajo = found->qtInteractions;
        found->qtInteractions += 1;
        if (success > 0) {
            totalCooperativeActionComEsteGajo = found->qtCooperations;
            found->qtCooperations += 1;
            if (typeRelationship == TypeRelationship::SOCIAL) found->dna = remembered;
        }
    } else {
        IndividualRelatioship r;
        r.id = val;
        r.qtInteractions = 1;
        r.qtCooperations = success > 0 ? 1 : 0;
        if (success > 0 && typeRelationship == TypeRelationship::SOCIAL) r.dna = remembered;
        listOfInteractionPartners.push_back(std::move(r));
    }

    // The totals count repeat meetings too. A `success` of exactly 0 counts as not cooperative.
    totalInteractionsN += 1;
    if (success > 0) {
        isCooperativeInteractionC = true;
        totalCooperativeInteractionsW += 1;
    } else {
        isCooperativeInteractionC = false;
    }
    typeOfInteraction = typeRelationship;
}

// Gives 0 for a stranger.
int MemoryOfRelationships::howManyTimesHaveWeInteractedBefore(int val) const {
    int n = 0;
    for (auto& r : listOfInteractionPartners)
        if (r.id == val) n = r.qtInteractions;
    return n;
}

bool MemoryOfRelationships::knows(int id) const {
    for (auto& r : listOfInteractionPartners)
        if (r.id == id) return true;
    return false;
}

}  // namespace Crowd
