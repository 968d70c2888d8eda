#pragma once
#include <map>
#include <string>
#include <string_view>

namespace Crowd {

// The parameters and playback state of an agent body's animation controller, as the minds and
// the walking code set them. The engine's animator is hooked up to this with the population
// work; until then it keeps exactly what was asked of it, so the asks can be checked.
class BodyAnimator {
public:
    bool enabled = true;
    float speed = 1.0f;         // playback speed
    std::string lastCrossFade;  // last state asked for by a cross-fade
    float lastCrossFadeTime = 0.0f;

    void setBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name) { ++triggers_[std::string(name)]; }
    // How many times the trigger was fired.
    int triggerCount(std::string_view name) const;
    void crossFade(std::string_view state, float normalizedTime);
    // Every float, bool and integer parameter back to its default (triggers untouched).
    void resetToDefaults();

    // The integer identifier of a state name ("Base Layer.WalkBack").
    static int stringToHash(std::string_view name);

private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> triggers_;
};

}  // namespace Crowd
