/*
 * Keeps a controller's replacement clips as a list of name and clip pairs, and builds such a set
 * from a JSON file. Reading checks the keys, then reads the base controller, then takes each entry
 * of "clips", which must name a clip that some state of that controller uses. The first failure
 * puts a message in the error string and returns null, so a half-filled set is not handed out.
 */
#include "platform/animation/ClipOverrides.h"

#include <algorithm>

#include "platform/animation/ControllerJson.h"
#include "platform/engine/Engine.h"

namespace wf {

namespace cj = controllerjson;

// The revision goes up before the search so that both exits, overwrite and append, are noticed by
// whoever compares revision(). Overwriting in place keeps each original name in the list at most
// once.
void ClipOverrides::set(std::string original, AnimationClip replacement) {
    ++revision_;
    for (auto& [n, c] : overrides_)
        if (n == original) {
            c = std::move(replacement);
            return;
        }
    overrides_.emplace_back(std::move(original), std::move(replacement));
}

// Raises the revision even when no entry has this name.
void ClipOverrides::clear(std::string_view original) {
    ++revision_;
    std::erase_if(overrides_, [&](const auto& o) { return o.first == original; });
}

// The pointer leads into overrides_, so a later set or clear can leave it dangling.
const AnimationClip* ClipOverrides::find(std::string_view original) const {
    for (auto& [n, c] : overrides_)
        if (n == original) return &c;
    return nullptr;
}

std::shared_ptr<ClipOverrides> ResourceTraits<ClipOverrides>::read(
    const std::filesystem::path& file, std::string name, std::string& error) {
    auto parsed = readJsonFile(file, error);
    if (!parsed) return nullptr;
    Json& j = *parsed;
    if (!cj::onlyKeys(j, "", {"controller", "clips"}, error)) return nullptr;
    std::string base;
    if (!cj::string(j, "", "controller", base, error)) return nullptr;
    // The resource cache is locked while this file is read, so the base controller is read
    // from its file here rather than through Resources::load.
    Engine* engine = Engine::currentOrNull();
    std::filesystem::path baseFile;
    // "Animators/Worker" becomes Animators/Worker.controller.json under the resource root. Without
    // an engine or a name the path stays empty and is rejected below.
    if (engine && !base.empty())
        baseFile = engine->resources().root() /
                   (base + ResourceTraits<AnimatorController>::kExtensions[0]);
    std::error_code ec;
    if (baseFile.empty() || !std::filesystem::is_regular_file(baseFile, ec)) {
        cj::fail(error, "/controller", "the path of an existing controller, not '" + base + "'");
        return nullptr;
    }
    std::string baseError;
    auto controller = ResourceTraits<AnimatorController>::read(
        baseFile, std::filesystem::path(base).filename(), baseError);
    if (!controller) {
        cj::fail(error, "/controller", "a valid controller ('" + base + "': " + baseError + ")");
        return nullptr;
    }
    auto o = std::make_shared<ClipOverrides>(controller);
    o->name = std::move(name);
    if (!j.contains("clips")) return o;
    const Json& clips = j["clips"];
    if (!clips.is_object()) {
        cj::fail(error, "/clips", "an object of clip name to replacement clip");
        return nullptr;
    }
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        std::string w = "/clips/" + it.key();
        bool used = false;
        for (auto& layer : controller->layers)
            for (auto& s : layer.states) used = used || s.clip.name == it.key();
        if (!used) {
            cj::fail(error, w, "the name of a clip the controller plays, not '" + it.key() + "'");
            return nullptr;
        }
        AnimationClip clip;
        // The key is only the default name, which a "clip" entry replaces: {"state1": {"clip":
        // "Mine"}} is stored under state1 with a clip named Mine.
        clip.name = it.key();
        if (!cj::onlyKeys(it.value(), w, {"clip", "length", "loop", "rootMotion"}, error) ||
            !cj::string(it.value(), w, "clip", clip.name, error) ||
            !readClipFields(it.value(), w, clip, error))
            return nullptr;
        o->set(it.key(), std::move(clip));
    }
    return o;
}

}  // namespace wf
