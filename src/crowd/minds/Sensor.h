#pragma once
#include <string_view>

namespace Crowd {

// Kind of a behaviour state; carried along but read by nothing.
enum class Tipo : int { performativo = 0, procedural = 1 };

// What a transition's condition can ask of the agent's sensors. Values above `emergency` may be
// stored in a condition list; the chain ignores them.
enum class Sensor : int {
    ht = 0,
    hu = 1,
    longe = 2,
    perto = 3,
    conhecido = 4,
    desconhecido = 5,
    interact = 6,
    n_interact = 7,
    emergency = 8,
};

// The sensor's own name ("ht", "longe", ...); empty for values outside the enumeration.
std::string_view sensorName(Sensor s);

}  // namespace Crowd
