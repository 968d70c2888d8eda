#pragma once
#include "platform/objects/Object.h"

namespace Crowd {

class GajoCitizen;

enum class MyState : int {
    ATACK_NOinitiative_LOSE = 0,
    ATACK_NOinitiative_WIN = 1,
    ATACK_YESinitiative_LOSE = 2,
    ATACK_YESinitiative_WIN = 3,
    MATE_NOinitiative_LOSE = 4,
    MATE_NOinitiative_WIN = 5,
    MATE_YESinitiative_LOSE = 6,
    MATE_YESinitiative_WIN = 7,
    REPOUSO = 8,
    CONHECIDO = 9,
    DESCONHECIDO = 10,
    ATTEMPTMATE = 11,
    PREYCONHECIDA = 12,
    PREYDESCONHECIDA = 13,
    ATACA = 14,
    ATACAPRODUTOR = 15,
};

// Turns the interaction the mind chose into the body's animation parameters.
class InteractionAnimations {
public:
    explicit InteractionAnimations(GajoCitizen* owner);

    MyState interactionState = MyState::ATACK_NOinitiative_LOSE;
    wf::Ref<GajoCitizen> _owner;

    void set(MyState state) { interactionState = state; }
    // A raw code; one outside 0-15 animates nothing.
    void set(int code) { interactionState = static_cast<MyState>(code); }
    void anima();
};

}  // namespace Crowd
