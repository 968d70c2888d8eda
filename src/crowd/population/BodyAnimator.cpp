/*
 * Stores animation parameters by name and keeps a note of the last cross-fade requested. Reading a
 * name that was not set returns false or 0 and adds no entry, so clearing the maps is enough to
 * restore the defaults.
 */
#include "crowd/population/BodyAnimator.h"

#include <cstdint>

namespace Crowd {

bool BodyAnimator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

int BodyAnimator::getInteger(std::string_view name) const {
    auto it = ints_.find(name);
    return it != ints_.end() ? it->second : 0;
}

float BodyAnimator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

int BodyAnimator::triggerCount(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() ? it->second : 0;
}

void BodyAnimator::crossFade(std::string_view state, float normalizedTime) {
    lastCrossFade = std::string(state);
    lastCrossFadeTime = normalizedTime;
}

// Trigger counts and the last cross-fade survive the reset.
void BodyAnimator::resetToDefaults() {
    bools_.clear();
    ints_.clear();
    floats_.clear();
}

int BodyAnimator::stringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The unsigned hash wraps on overflow; the cast can make the result negative.
    return static_cast<int>(h);
}

}  // namespace Crowd
