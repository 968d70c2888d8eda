#pragma once
#include <memory>
#include <vector>

#include "crowd/minds/DNA.h"

namespace Crowd {

// What an agent remembers of one partner. `dna` stays all zero until a cooperative social
// encounter stores the partner's genome (used for rebirth).
struct IndividualRelatioship {
    int id = 0;
    int qtInteractions = 0;
    int qtCooperations = 0;
    Genome dna = std::make_shared<std::vector<int>>(static_cast<size_t>(DNA::DNA_LENGHT), 0);
};

}  // namespace Crowd
