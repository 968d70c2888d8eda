#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/reflection/JsonFwd.h"
#include "platform/reflection/Resources.h"

namespace wf {

// How a clip moves the body while it plays, in the body's own frame: metres per second along
// its right/up/forward axes and degrees per second about its up axis, at playback speed 1.
struct RootMotion {
    Vec3 velocity;
    float turnSpeed = 0;
};

// What the animation system knows of a clip: its name (what override controllers replace),
// its length in seconds, whether it loops, and how it moves the body.
struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = false;
    RootMotion rootMotion;
};

// Reads the clip fields of a JSON object ("length", "loop", "rootMotion"); keys it does not know
// are left to the caller. On failure `error` is "<json path>: <what was expected>".
bool readClipFields(const Json& j, const std::string& where, AnimationClip& clip,
                    std::string& error);

// Clips stored on their own: Resources/Clips/Walk.anim.json = {"length": 1, "loop": true, ...}.
template <>
struct ResourceTraits<AnimationClip> {
    static constexpr std::array<const char*, 1> kExtensions{".anim.json"};
    static std::shared_ptr<AnimationClip> read(const std::filesystem::path& file, std::string name,
                                               std::string& error);
};

}  // namespace wf
