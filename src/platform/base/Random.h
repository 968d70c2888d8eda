#pragma once
#include <cstdint>
#include <string>

#include "platform/base/Math.h"

namespace wf {

// The engine's one random source. The game only draws from it; the runner (and tests) may seed
// it so that a run can be repeated exactly.
class Random {
public:
    // Uniform float in [0, 1] (both ends included).
    static float value();
    // Uniform float in [min, max].
    static float range(float min, float max);
    // Uniform integer in [min, max); returns min when max <= min.
    static int range(int min, int max);
    // Uniform point inside the unit sphere / unit disc.
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();

    // Runner only: restarts the sequence from `seed`.
    static void seed(std::uint64_t seed);
    // Where the sequence stands, as text, and a return to such a point (tests, replays); a
    // text that does not read leaves the sequence where it is and returns false.
    static std::string state();
    static bool setState(const std::string& state);
};

}  // namespace wf
