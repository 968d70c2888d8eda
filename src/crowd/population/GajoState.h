#pragma once
#include <string>

namespace Crowd {

// Life state of a citizen. DECOMPOS is never entered.
enum class GajoState : int { INITIALIZE = 0, VIVO = 1, MORTO = 2, DECOMPOS = 3, ZOMBIE = 4 };

// "VIVO", "ZOMBIE", ...: the state's name as the log lines print it.
inline std::string gajoStateName(GajoState s) {
    switch (s) {
        case GajoState::INITIALIZE:
            return "INITIALIZE";
        case GajoState::VIVO:
            return "VIVO";
        case GajoState::MORTO:
            return "MORTO";
        case GajoState::DECOMPOS:
            return "DECOMPOS";
        case GajoState::ZOMBIE:
            return "ZOMBIE";
    }
    return std::to_string(static_cast<int>(s));
}

}  // namespace Crowd
