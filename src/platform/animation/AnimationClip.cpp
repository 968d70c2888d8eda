/*
 * Turns the JSON description of a clip into an AnimationClip. read() parses the file and checks
 * the top-level keys, then leaves the values to readClipFields(), which also serves callers that
 * keep clip fields among keys of their own.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/ControllerJson.h"

namespace wf {

namespace cj = controllerjson;

bool readClipFields(const Json& j, const std::string& where, AnimationClip& clip,
                    std::string& error) {
    if (!cj::number(j, where, "length", clip.length, error)) return false;
    // Written as a negation so that NaN fails too. Animator::rate() divides by this length.
    if (!(clip.length > 0)) return cj::fail(error, cj::at(where, "length"), "a length above 0");
    if (!cj::boolean(j, where, "loop", clip.loop, error)) return false;
    if (!j.contains("rootMotion")) return true;
    const Json& r = j["rootMotion"];
    std::string rw = cj::at(where, "rootMotion");
    if (!cj::onlyKeys(r, rw, {"forward", "right", "up", "turn"}, error)) return false;
    // Stops at the first bad value, leaving its message in error; values read before it stay in
    // clip.
    return cj::number(r, rw, "forward", clip.rootMotion.velocity.z, error) &&
           cj::number(r, rw, "right", clip.rootMotion.velocity.x, error) &&
           cj::number(r, rw, "up", clip.rootMotion.velocity.y, error) &&
           cj::number(r, rw, "turn", clip.rootMotion.turnSpeed, error);
}

std::shared_ptr<AnimationClip> ResourceTraits<AnimationClip>::read(
    const std::filesystem::path& file, std::string name, std::string& error) {
    auto parsed = readJsonFile(file, error);
    if (!parsed) return nullptr;
    Json& j = *parsed;
    auto clip = std::make_shared<AnimationClip>();
    // The resource name is the default; a "name" key replaces it.
    clip->name = std::move(name);
    if (!cj::onlyKeys(j, "", {"name", "length", "loop", "rootMotion"}, error) ||
        !cj::string(j, "", "name", clip->name, error) || !readClipFields(j, "", *clip, error))
        return nullptr;
    return clip;
}

}  // namespace wf
