#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/reflection/Resources.h"

namespace wf {

// A controller played with some of its clips replaced: every state whose clip has one of the
// replaced names plays the replacement (its length, loop and root motion) instead. Loaded from
// Resources/<path>.override.json:
//   {"controller": "Animators/Worker", "clips": {"state1": {"clip": "Mine", "length": 2.5}}}
// or built in code and handed to Animator::setController.
class ClipOverrides {
public:
    ClipOverrides() = default;
    explicit ClipOverrides(std::shared_ptr<AnimatorController> base)
        : controller(std::move(base)) {}

    std::string name;
    std::shared_ptr<AnimatorController> controller;

    // Replaces the clip named `original`; an Animator already playing this picks it up on
    // its next update.
    void set(std::string original, AnimationClip replacement);
    void clear(std::string_view original);
    // The replacement for the clip named `original`, or null.
    const AnimationClip* find(std::string_view original) const;
    const std::vector<std::pair<std::string, AnimationClip>>& overrides() const {
        return overrides_;
    }
    // Grows with every change, so players know to look the clips up again.
    int revision() const { return revision_; }

private:
    std::vector<std::pair<std::string, AnimationClip>> overrides_;
    int revision_ = 0;
};

template <>
struct ResourceTraits<ClipOverrides> {
    static constexpr std::array<const char*, 1> kExtensions{".override.json"};
    // Needs the engine's resources to load the base controller; call with an engine current.
    static std::shared_ptr<ClipOverrides> read(const std::filesystem::path& file, std::string name,
                                               std::string& error);
};

}  // namespace wf
