#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/reflection/TypeRegistry.h"

namespace wf {

class Resources;
class Scene;
struct Template;

// Builds object trees from scene and template files. The format (one object):
//   {"name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//    "position": [0, 1, -10], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "AudioScript", "enabled": true, "<field>": value, ...}],
//    "children": [ ...objects... ]}
// or {"template": "Prefabs/Coin", "name": ..., "position": ...} to copy a template in place
// (the keys given override the template's root). A scene file is {"objects": [ ... ]}.
// References are {"ref": "Root/Child"} from the scene root (inside a template: from the
// template's root, "." being the root itself).
class SceneLoader {
public:
    // Fills `scene` from a parsed scene file; on failure returns the error and leaves the
    // scene partly built (the caller throws it away).
    static std::optional<std::string> build(Scene& scene, const Json& file, const std::string& fileName,
                                            Resources* resources);
    // Copies a template into a scene (live or not); null and an error text on failure.
    static GameObject* instantiate(Scene& scene, const Template& tpl, Transform* parent,
                                   Resources* resources, std::string* error = nullptr);
    // Runs awake/onEnable down a freshly built subtree of a live scene, parents first.
    static void wake(Scene& scene, GameObject& root);
    // Reads and parses a file; the error names the file.
    static std::optional<Json> readFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace wf
