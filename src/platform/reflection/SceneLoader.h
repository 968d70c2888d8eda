#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/reflection/TypeRegistry.h"

namespace wf {

class Resources;
class Scene;
struct Template;

// Builds object trees from scene and template files.
//
// One object:
//   {"name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//    "position": [0, 1, -10], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "components": [{"type": "AudioScript", "enabled": true, "<field>": value, ...}],
//    "children": [ ...objects... ]}
// A scene file is {"objects": [ ... ]}; a template file (Resources/Prefabs/<Name>.prefab.json)
// is {"object": { ... }} and is named "Prefabs/<Name>".
//
// An object may instead be an instance of a template, edited in place:
//   {"template": "Prefabs/CountryButton",
//    "name": ..., "tag": ..., "layer": ..., "active": ..., "position": ..., "rotation": ...,
//    "scale": ..., "fields": {"Button": {"field": value}, "Text#1": {...}},   // fields of the
//    root's components "components": [ ... ],                                     // added to the
//    root "children": [ ... ],                                       // appended to the root's
//    children "overrides": {"Label": { ...the same edits... }, "Body/Head": { ... }}, "remove":
//    ["Some/Child"]}
// "Type" picks the root's first component of that type, "Type#k" the one after k others of it
// ("Text#0" is "Text", "Text#1" the second). "overrides" and "remove" take paths below the
// instance root ("." is the root itself); an override takes every edit an instance takes except
// "template", nested overrides included. The edits of one object run in the order: remove,
// header keys, fields, components, children, overrides (paths in sorted order, so a parent's
// edits come before its children's). A template's own object may be an instance of another
// template, which makes it a variant of that one.
//
// A scene may be a variant of another scene of the same folder:
//   {"base": "Gameplayfighting", "remove": ["Path"], "overrides": {"Path": { ...edits... }},
//    "objects": [ ...extra root objects... ]}
// which builds the base scene and then applies "remove", "overrides" and "objects" in that order.
//
// References are {"ref": "Root/Child"}, resolved once the file that wrote them is fully built:
// from the scene's roots in a scene file (edits of an instance included), and from the
// template's root in a template file ("." being the root itself). A template that contains
// itself, directly or through others, or a scene that is its own base is refused with the chain.
//
// Errors read "<file>: <JSON path>: expected <what>", followed by the object being built and the
// chain of templates (and base scenes) the file was reached through.
class SceneLoader {
public:
    // Objects nested in one another, templates and added children counted, at most this deep.
    static constexpr std::size_t kMaxDepth = 32768;
    // Templates inside templates, instances' added children and nested overrides, at most this
    // deep.
    static constexpr std::size_t kMaxNesting = 64;
    // Objects one build makes, templates' copies counted: a few small templates that place one
    // another many times each would otherwise multiply into more objects than memory holds.
    static constexpr std::size_t kMaxObjects = std::size_t{1} << 18;

    // Fills `scene` from a parsed scene file; on failure returns the error and leaves the
    // scene partly built (the caller throws it away).
    static std::optional<std::string> build(Scene& scene, const Json& file,
                                            const std::string& fileName, Resources* resources);
    // Copies a template into a scene (live or not); null and an error text on failure.
    static GameObject* instantiate(Scene& scene, const Template& tpl, Transform* parent,
                                   Resources* resources, std::string* error = nullptr);
    // Runs awake/onEnable down a freshly built subtree of a live scene, parents first.
    static void wake(Scene& scene, GameObject& root);
    // Reads and parses a file; the error names the file.
    static std::optional<Json> readFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace wf
