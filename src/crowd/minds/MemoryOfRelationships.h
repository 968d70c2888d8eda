#pragma once
#include <vector>

#include "crowd/minds/IndividualRelatioship.h"

namespace Crowd {

enum class TypeRelationship : int { VOID = 0, SOCIAL = 1, TRADE = 2 };

// Running counts of an agent's interactions and one record per partner, in order of meeting.
class MemoryOfRelationships {
public:
    int totalInteractionsN = 0;
    int totalCooperativeInteractionsW = 0;
    bool isCooperativeInteractionC = false;
    int totalCooperativeActionComEsteGajo = 0;
    int totalInteracoesComEsteGajo = 0;
    int idInteractionPartner = -1;
    float duracaoMediaInteracoes = 0.0f;
    int numeroInteracoes = 0;
    std::vector<IndividualRelatioship> listOfInteractionPartners;
    TypeRelationship typeOfInteraction = TypeRelationship::VOID;
    float ganhoTradingOrSocializing = 0.0f;

    // Records an interaction with partner `val`; a VOID type records nothing.
    void setInteractionPartner(int val, float success, TypeRelationship typeRelationship);
    int howManyTimesHaveWeInteractedBefore(int val) const;
    bool knows(int id) const;
};

}  // namespace Crowd
