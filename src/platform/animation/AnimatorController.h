#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/reflection/JsonFwd.h"
#include "platform/reflection/Resources.h"

namespace wf {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// "true"/"false" test a bool ("true" also a trigger); the others compare a float or int with
// the threshold ("equals" and "notEqual" only ints).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  // state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;                // normalised time of the source state
    float duration = 0;                // cross-fade length
    bool fixedDuration = true;         // seconds; otherwise a fraction of the destination's length
    float offset = 0;                  // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;      // hash of "Walk"
    int fullPathHash = 0;  // hash of "Base Layer.Walk"
    AnimationClip clip;    // clip.name defaults to the state's name
    float speed = 1;
    int speedParameter = -1;  // float parameter multiplying the speed, or -1
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> behaviours;  // StateBehaviour type names
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    float defaultWeight = 1;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

// A state machine description shared by every Animator that plays it. Loaded from
// Resources/<path>.controller.json (see assets/Resources/Animators/Sample.controller.json):
//   {"parameters": [{"name": "walk", "type": "bool", "default": false}, ...],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//                "states": [{"name": "Idle", "length": 1, "loop": true,
//                            "transitions": [{"to": "Walk", "duration": 0.25,
//                                             "conditions": [{"parameter": "walk", "mode":
//                                             "true"}]}]}],
//                "anyState": [ ...transitions... ]}]}
// A state may also give "clip", "speed", "speedParameter", "rootMotion" {"forward", "right",
// "up", "turn"} and "behaviours"; a transition "exitTime", "fixedDuration", "offset" and
// "canTransitionToSelf".
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // Builds a controller from its JSON form; null and "<json path>: <what was expected>" in
    // `error` when the data is not a valid controller.
    static std::shared_ptr<AnimatorController> fromJson(const Json& j, std::string name,
                                                        std::string& error);

    // Index of the parameter with this name hash, or -1.
    int parameterIndex(int nameHash) const;
    // Index of the state in `layer` whose short or full-path hash this is, or -1.
    int stateIndex(int layer, int hash) const;
    int layerIndex(std::string_view layerName) const;
    // Call after changing parameters, layers or states in code (fromJson does it).
    void rebuildIndex();

private:
    // Parameter indices by name hash, open addressing over a power-of-two table: the crowd asks
    // for parameters by name thousands of times a frame. (hash, index), index -1 when empty.
    std::vector<std::pair<int, int>> parameterSlots_;
    void rebuildParameterSlots();
    std::vector<std::unordered_map<int, int>> stateByHash_;
};

template <>
struct ResourceTraits<AnimatorController> {
    static constexpr std::array<const char*, 1> kExtensions{".controller.json"};
    static std::shared_ptr<AnimatorController> read(const std::filesystem::path& file,
                                                    std::string name, std::string& error);
};

// The stable 32-bit hash used for state and parameter names (FNV-1a of the UTF-8 text). Inline,
// so that a name written in the code costs nothing to hash.
constexpr int animatorHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace wf
