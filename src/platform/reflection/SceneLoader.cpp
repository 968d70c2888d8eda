/*
 * Turns scene JSON and templates into live objects through one recursive Builder. A scene file is
 * read into its own FileScope; tree() makes its objects, hands those with a "template" key to
 * instance() for a copy plus edits, and resolve() connects references by path once the file's
 * objects exist. A scene with a "base" builds that scene first, then removes, edits and adds.
 * Errors are put together from the JSON path in the scope and the notes gathered while the calls
 * unwind. instantiate() holds hooks back during the build and wakes the finished tree afterwards.
 */
#include "platform/reflection/SceneLoader.h"

#include <algorithm>
#include <limits>

#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/Template.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {

// Shown when plain() meets an unknown key, so it has to stay in step with the list there.
// "template" is named too because tree() accepts it and sends such objects to instance().
constexpr const char* kObjectKeys =
    "one of name, tag, layer, active, position, rotation, scale, components, children, template";
constexpr const char* kInstanceKeys =
    "one of template, name, tag, layer, active, position, rotation, scale, fields, components, "
    "children, overrides, remove";
// The instance keys without "template": an override edits an object that already exists and cannot
// swap it for a copy.
constexpr const char* kOverrideKeys =
    "one of name, tag, layer, active, position, rotation, scale, fields, components, children, "
    "overrides, remove";
constexpr const char* kVariantKeys = "one of base, remove, overrides, objects";

bool isOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A key as one step of a JSON path ("Body/Head" -> "Body~1Head").
std::string pathToken(std::string_view key) {
    // Escapes in one pass, so the '~' of a freshly written "~1" is not escaped again: "a~/b"
    // becomes "a~0~1b".
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Paths of deeply nested objects are long; errors show their two ends.
std::string shortened(const std::string& path) {
    constexpr size_t kHead = 96, kTail = 64;
    // The 16 spare characters make sure that cutting pays off. A path of 176 characters is kept
    // whole, while one of 177 becomes 96 + 5 + 64 = 165.
    if (path.size() <= kHead + kTail + 16) return path;
    return path.substr(0, kHead) + "/.../" + path.substr(path.size() - kTail);
}

// "A -> B -> A" from the point where `again` first appears.
std::string chainText(const std::vector<std::string>& chain, const std::string& again) {
    std::string out;
    // Entries before the first match only lead up to the loop and are left out: the chain X, A, B
    // with A again gives "A -> B -> A".
    for (auto it = std::find(chain.begin(), chain.end(), again); it != chain.end(); ++it)
        out += *it + " -> ";
    return out + again;
}

// "." and the empty path mean the base itself, which suits references and overrides; edits() has
// to refuse that result for removals. Null means that nothing was found.
GameObject* below(GameObject& base, std::string_view path) {
    if (path == "." || path.empty()) return &base;
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
    Transform* t = base.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

// Counts how far below its start a path leads, so that edits deep in a tree keep the right depth:
// "." is 0, "Body" is 1 and "Body/Head" is 2.
size_t levelsIn(std::string_view path) {
    if (path == "." || path.empty()) return 0;
    return static_cast<size_t>(std::count(path.begin(), path.end(), '/')) + 1;
}

// One file being read: its context (errors, deferred references), the JSON path of what is
// being read, and the object its references start from (null: the scene's roots).
struct FileScope {
    FileScope(std::string file, Resources* resources, std::string start)
        : ctx(std::move(file), resources), path(std::move(start)) {}
    // Holds this file's deferred references apart from those of other files, so a template's paths
    // are looked up from its own root and not from the scene that places it.
    LoadContext ctx;
    std::string path;
    GameObject* base = nullptr;
};

// Serves a single build. Object count, nesting and notes are shared by the templates and base
// scenes it goes through. A failed step may leave paths and chains as they were at the error, so
// after a failure callers only add notes and return.
class Builder {
public:
    Builder(Scene& scene, Resources* resources) : scene_(scene), resources_(resources) {}

    // Also called by variant() for the base file. The base therefore gets its own scope, and its
    // references are resolved before the file built on it changes anything.
    bool sceneFile(const Json& file, const std::string& fileName) {
        FileScope s(fileName, resources_, "");
        if (!file.is_object()) return fail(s, "", "a scene {\"objects\": [ ... ]}");
        if (file.contains("base")) {
            if (!variant(file, s)) return false;
        } else {
            if (!file.contains("objects") || !file["objects"].is_array())
                return fail(s, "", "a scene {\"objects\": [ ... ]}");
            if (!roots(file["objects"], s)) return false;
        }
        // Comes last because a reference may name an object written further down in the file.
        return resolve(s);
    }

    GameObject* templateCopy(const Template& tpl, Transform* parent) {
        // instance() puts resource paths on the chain, so the outermost template must go by its
        // path as well, or a template that places itself would be noticed one round later. The
        // plain name serves when no path is known.
        std::string name = resources_ ? resources_->pathOf(&tpl) : std::string();
        size_t depth = 0;
        // Counts the ancestors already in the scene, so kMaxDepth limits the whole hierarchy and
        // not just the copy: under a root object the copy starts at depth 1.
        for (Transform* t = parent; t; t = t->parent()) ++depth;
        return buildTemplate(tpl, name.empty() ? tpl.name : name, parent, depth);
    }

    // The first object made: the root of a template copy, to free when the copy fails.
    GameObject* first() const { return first_; }

    std::string error() const {
        std::string out = error_;
        // Notes are added from the innermost place outwards. Error E with notes n1 and n2 reads "E
        // (n1, n2)".
        for (size_t i = 0; i < notes_.size(); ++i) out += (i == 0 ? " (" : ", ") + notes_[i];
        return notes_.empty() ? out : out + ")";
    }

private:
    // Counts builds inside builds (templates, added children, overrides) on the way down.
    struct Nest {
        explicit Nest(size_t& n) : n_(n) { ++n_; }
        ~Nest() { --n_; }
        size_t& n_;
    };

    // Returns false so that callers can write "return fail(...)", with ", nullptr" behind it where
    // a pointer is due. The path stays extended by `sub`, so a caller that wants another key
    // reported must trim it first, as header() does.
    bool fail(FileScope& s, std::string_view sub, std::string_view expected) {
        s.path += sub;
        s.ctx.setWhere(shortened(s.path));
        error_ = s.ctx.error(expected);
        // In a scene's own objects the JSON path says which object it is; in a template or an
        // edit the object's path in the scene says more.
        if (at_ && (!chain_.empty() || editing_ > 0))
            notes_.push_back("object '" + shortened(refPathOf(at_)) + "'");
        return false;
    }

    bool tooNested(FileScope& s) {
        return fail(s, "",
                    "templates, instances' added children and overrides nested at most " +
                        std::to_string(SceneLoader::kMaxNesting) + " deep");
    }

    // A field read sees the path in the context (a reference remembers it for its error).
    bool readField(const FieldInfo& f, Component& c, const Json& value, FileScope& s,
                   std::string& err) {
        // The path is moved into the context and taken back after the read, which saves a copy per
        // field. Until then `s.path` must not be used.
        s.ctx.setWhere(std::move(s.path));
        bool ok = f.read(c, value, s.ctx, err);
        s.path = s.ctx.takeWhere();
        return ok;
    }

    bool roots(const Json& objects, FileScope& s) {
        // One buffer serves as the path for the whole file. Each step appends to it and cuts it
        // back to the length it started with, here and in the methods below.
        const size_t len = s.path.size();
        for (size_t i = 0; i < objects.size(); ++i) {
            s.path.resize(len);
            s.path += "/objects/" + std::to_string(i);
            if (!tree(objects[i], nullptr, s, 0)) return false;
        }
        s.path.resize(len);
        return true;
    }

    // Builds the object `j` (its JSON path is `s.path`) and everything below it under `parent`.
    // Plain children are built from a list of pending ones, not by recursion, so deep trees cost
    // neither stack nor a path copy per level.
    GameObject* tree(const Json& j, Transform* parent, FileScope& s, size_t depth) {
        Nest nest(nesting_);
        if (nesting_ > SceneLoader::kMaxNesting) return tooNested(s), nullptr;
        constexpr size_t kTop = std::numeric_limits<size_t>::max();
        struct Pending {
            const Json* j;
            Transform* parent;
            // Length of the parent's own path in the shared buffer, kept instead of a copy of that
            // path.
            size_t parentPathLength;  // kTop: the object this call was given
            size_t index;
            size_t depth;
        };
        const size_t start = s.path.size();
        std::vector<Pending> todo{{&j, parent, kTop, 0, depth}};
        GameObject* made = nullptr;
        while (!todo.empty()) {
            Pending p = todo.back();
            todo.pop_back();
            if (p.parentPathLength == kTop) {
                s.path.resize(start);
            } else {
                // The parent's path is still the start of the buffer: everything since was below
                // it.
                s.path.resize(p.parentPathLength);
                s.path += "/children/";
                s.path += std::to_string(p.index);
            }
            at_ = p.parent ? &p.parent->gameObject() : nullptr;
            // Depth starts at 0 for root objects, so the deepest level allowed is kMaxDepth - 1.
            if (p.depth >= SceneLoader::kMaxDepth)
                return fail(s, "",
                            "objects nested at most " + std::to_string(SceneLoader::kMaxDepth) +
                                " levels deep"),
                       nullptr;
            const Json& o = *p.j;
            GameObject* object = nullptr;
            // An instance's "children" are not put on the pending list: edits() adds them after
            // the copy is finished.
            if (o.is_object() && o.contains("template")) {
                object = instance(o, p.parent, s, p.depth);
            } else {
                object = plain(o, p.parent, s);
                if (object && o.contains("children")) {
                    const Json& ch = o["children"];
                    if (!ch.is_array())
                        return fail(s, "/children", "a list of child objects"), nullptr;
                    // Pushed last to first, so the first child is popped first and its whole
                    // subtree is built before its sibling. With children A and B, where A holds C,
                    // the objects are created as A, C, B. The creation order decides updates and
                    // searches by name, so this order must stay.
                    for (size_t i = ch.size(); i-- > 0;)
                        todo.push_back(
                            {&ch[i], &object->transform(), s.path.size(), i, p.depth + 1});
                }
            }
            if (!object) return nullptr;
            // The object given to this call is popped first, so the first one made is the root of
            // the result.
            if (!made) made = object;
        }
        s.path.resize(start);
        return made;
    }

    // An object written out in full; its children are left to the caller.
    GameObject* plain(const Json& j, Transform* parent, FileScope& s) {
        if (!j.is_object()) return fail(s, "", "an object"), nullptr;
        for (auto& [key, value] : j.items())
            if (!isOneOf(key, {"name", "tag", "layer", "active", "position", "rotation", "scale",
                               "components", "children"}))
                return fail(s, "/" + pathToken(key), kObjectKeys), nullptr;
        if (!j.contains("name") || !j["name"].is_string())
            return fail(s, "/name", "a \"name\" string"), nullptr;
        // Counted before the object is created, so exactly kMaxObjects can be made. The count runs
        // on through templates and base scenes, and removing objects does not lower it.
        if (++made_ > SceneLoader::kMaxObjects)
            return fail(s, "",
                        "at most " + std::to_string(SceneLoader::kMaxObjects) +
                            " objects built from one file and the templates it places"),
                   nullptr;
        GameObject& o = scene_.createObject(j["name"].get<std::string>(), parent);
        // Noted before anything else can fail, so that instantiate() can still free a copy that
        // breaks off in the middle.
        if (!first_) first_ = &o;
        at_ = &o;
        if (!header(o, j, s)) return nullptr;
        if (j.contains("components") && !components(o, j["components"], s)) return nullptr;
        return &o;
    }

    GameObject* instance(const Json& j, Transform* parent, FileScope& s, size_t depth) {
        const Json& t = j["template"];
        if (!t.is_string())
            return fail(s, "/template", "\"template\" to be a resource path"), nullptr;
        std::string name = t.get<std::string>();
        // The chain holds only templates still being built. Placing one twice side by side is
        // fine, while A placing B placing A is refused before it can recurse without end.
        if (std::find(chain_.begin(), chain_.end(), name) != chain_.end())
            return fail(s, "/template",
                        "a template that does not contain itself, not " + chainText(chain_, name)),
                   nullptr;
        // The shared pointer keeps the template, whose JSON is read by reference, alive until the
        // copy is complete.
        auto tpl = resources_ ? resources_->load<Template>(name) : nullptr;
        if (!tpl) return fail(s, "/template", "an existing template, not '" + name + "'"), nullptr;
        GameObject* root = buildTemplate(*tpl, name, parent, depth);
        if (!root) {
            notes_.push_back("template '" + name + "' placed at " + s.ctx.file() + ": " +
                             shortened(s.path));
            return nullptr;
        }
        // The copy's own references are already resolved here. References read from the edits
        // belong to the placing file and wait in `s` until that file is resolved.
        if (!edits(*root, j, s, depth, true)) return nullptr;
        return root;
    }

    GameObject* buildTemplate(const Template& tpl, const std::string& name, Transform* parent,
                              size_t depth) {
        chain_.push_back(name);
        // The path starts at "/object" because the JSON tree handed to tree() is the template's
        // object, and errors should point into the template's file.
        FileScope inner(tpl.file, resources_, "/object");
        GameObject* saved = at_;
        GameObject* root = tree(tpl.object, parent, inner, depth);
        if (root) {
            inner.base = root;
            // Resolved from the copy's root, so two copies of one template each refer to their own
            // parts.
            if (!resolve(inner)) root = nullptr;
        }
        at_ = saved;
        chain_.pop_back();
        return root;
    }

    // The edits an instance or an override makes to an object that already exists.
    bool edits(GameObject& target, const Json& j, FileScope& s, size_t depth, bool isInstance) {
        Nest nest(nesting_);
        // While this count is above zero, fail() also names the object in the scene, since a path
        // through "overrides" says little about where the object ended up.
        Nest editing(editing_);
        if (nesting_ > SceneLoader::kMaxNesting) return tooNested(s);
        at_ = &target;
        if (!j.is_object())
            return fail(s, "", "the edits of an object {\"name\": ..., \"fields\": ..., ...}");
        // Keys are checked before anything is changed, so a misspelt key stops the edit with the
        // target still untouched.
        for (auto& [key, value] : j.items()) {
            if (isInstance && key == "template") continue;
            if (!isOneOf(key, {"name", "tag", "layer", "active", "position", "rotation", "scale",
                               "fields", "components", "children", "overrides", "remove"}))
                return fail(s, "/" + pathToken(key), isInstance ? kInstanceKeys : kOverrideKeys);
        }
        const size_t len = s.path.size();
        // Removals first: nothing read from this file can then point into a removed object.
        if (j.contains("remove")) {
            const Json& r = j["remove"];
            if (!r.is_array()) return fail(s, "/remove", "a list of paths below the object");
            for (size_t i = 0; i < r.size(); ++i) {
                std::string sub = "/remove/" + std::to_string(i);
                if (!r[i].is_string()) return fail(s, sub, "a path below the object");
                std::string path = r[i].get<std::string>();
                // Looked up one at a time, after the earlier removals in the list have run. "."
                // finds the target itself, which may not be removed because the steps below still
                // use it.
                GameObject* gone = below(target, path);
                if (!gone || gone == &target)
                    return fail(s, sub, "a path below '" + target.name() + "', not '" + path + "'");
                scene_.destroyImmediately(*gone);
            }
        }
        if (!header(target, j, s)) return false;
        // Existing components are edited before new ones are added, so "Text#1" counts only those
        // the object had before this edit.
        if (j.contains("fields") && !fields(target, j["fields"], s)) return false;
        if (j.contains("components") && !components(target, j["components"], s)) return false;
        if (j.contains("children")) {
            const Json& ch = j["children"];
            if (!ch.is_array()) return fail(s, "/children", "a list of child objects");
            for (size_t i = 0; i < ch.size(); ++i) {
                s.path.resize(len);
                s.path += "/children/" + std::to_string(i);
                if (!tree(ch[i], &target.transform(), s, depth + 1)) return false;
            }
            s.path.resize(len);
        }
        // Comes after the children, so an override can also reach a child that the same edit has
        // just added.
        if (j.contains("overrides")) {
            const Json& ov = j["overrides"];
            if (!ov.is_object())
                return fail(s, "/overrides", "paths below the object with their edits");
            for (auto& [path, spec] : ov.items()) {
                s.path.resize(len);
                s.path += "/overrides/" + pathToken(path);
                GameObject* t = below(target, path);
                // The edits of the previous override left `at_` on its own object; an unknown path
                // should be reported against this target.
                at_ = &target;
                if (!t)
                    return fail(s, "", "a path below '" + target.name() + "', not '" + path + "'");
                // With the target at depth 3, "Body/Head" is edited at depth 3 + 2 = 5, so
                // children added there still meet the depth limit.
                if (!edits(*t, spec, s, depth + levelsIn(path), false)) return false;
            }
            s.path.resize(len);
        }
        at_ = &target;
        return true;
    }

    bool variant(const Json& file, FileScope& s) {
        for (auto& [key, value] : file.items())
            if (!isOneOf(key, {"base", "remove", "overrides", "objects"}))
                return fail(s, "/" + pathToken(key), kVariantKeys);
        const Json& b = file["base"];
        // A base that is not a string becomes empty and so gets the same error as a bad name.
        // Separators and dots are refused to keep the base in the same folder.
        std::string base = b.is_string() ? b.get<std::string>() : std::string();
        if (base.empty() || base.find('/') != std::string::npos ||
            base.find('\\') != std::string::npos || base == "." || base == "..")
            return fail(s, "/base", "the name of a scene in the same folder");
        // For "scenes/Night.json" with base "Day" this gives "scenes/Day.json". Both paths are
        // normalised because the loop check below compares them as text.
        auto baseFile = (std::filesystem::path(s.ctx.file()).parent_path() / (base + ".json"))
                            .lexically_normal();
        std::string me = std::filesystem::path(s.ctx.file()).lexically_normal().string();
        // Pushed before the search, so a scene that names itself as its base is found too.
        sceneChain_.push_back(me);
        if (std::find(sceneChain_.begin(), sceneChain_.end(), baseFile.string()) !=
            sceneChain_.end())
            return fail(s, "/base",
                        "a scene that is not its own base, not " +
                            chainText(sceneChain_, baseFile.string()));
        std::string err;
        auto baseJson = SceneLoader::readFile(baseFile, err);
        if (!baseJson) {
            // Set directly instead of through fail(), because the message from readFile() already
            // names the base file.
            error_ = err;
            notes_.push_back("the base of " + s.ctx.file());
            return false;
        }
        if (!sceneFile(*baseJson, baseFile.string())) {
            notes_.push_back("the base of " + s.ctx.file());
            return false;
        }
        sceneChain_.pop_back();
        // The object last worked on belongs to the base and may be removed just below, so it must
        // not be kept for error messages.
        at_ = nullptr;
        if (file.contains("remove")) {
            const Json& r = file["remove"];
            if (!r.is_array()) return fail(s, "/remove", "a list of object paths");
            for (size_t i = 0; i < r.size(); ++i) {
                std::string sub = "/remove/" + std::to_string(i);
                GameObject* gone =
                    r[i].is_string() ? scene_.findByPath(r[i].get<std::string>()) : nullptr;
                if (!gone) return fail(s, sub, "the path of an object of the base scene");
                scene_.destroyImmediately(*gone);
            }
        }
        if (file.contains("overrides")) {
            const Json& ov = file["overrides"];
            if (!ov.is_object()) return fail(s, "/overrides", "object paths with their edits");
            // Runs before this file's own "objects" are made, so these paths look only at what the
            // base left after the removals.
            for (auto& [path, spec] : ov.items()) {
                s.path = "/overrides/" + pathToken(path);
                at_ = nullptr;
                GameObject* t = scene_.findByPath(path);
                if (!t)
                    return fail(s, "",
                                "the path of an object of the base scene, not '" + path + "'");
                // Root objects have depth 0, so "World/Door", with two levels, is edited at depth
                // 1. The max keeps a path with no levels from wrapping below zero.
                if (!edits(*t, spec, s, std::max<size_t>(levelsIn(path), 1) - 1, false))
                    return false;
            }
            s.path.clear();
        }
        if (file.contains("objects")) {
            if (!file["objects"].is_array()) return fail(s, "/objects", "a list of objects");
            if (!roots(file["objects"], s)) return false;
        }
        return true;
    }

    // Changes only what the JSON mentions. That lets plain() and edits() share it: a key left out
    // keeps the new object's default or the template's value.
    bool header(GameObject& o, const Json& j, FileScope& s) {
        const size_t len = s.path.size();
        auto bad = [&](const char* key, std::string_view expected) {
            s.path.resize(len);
            return fail(s, std::string("/") + key, expected);
        };
        std::string err;
        if (j.contains("name")) {
            if (!j["name"].is_string()) return bad("name", "a string");
            o.setName(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return bad("tag", "a string");
            o.setTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            long long layer = 0;
            if (!readInteger(j["layer"], 0, 31, layer, err))
                return bad("layer", "an integer layer 0..31");
            o.setLayer(static_cast<int>(layer));
        }
        Vec3 v;
        if (j.contains("position")) {
            if (!FieldCodec<Vec3>::read(v, j["position"], s.ctx, err)) return bad("position", err);
            o.transform().setLocalPosition(v);
        }
        if (j.contains("rotation")) {
            Quat q;
            if (!FieldCodec<Quat>::read(q, j["rotation"], s.ctx, err)) return bad("rotation", err);
            o.transform().setLocalRotation(q);
        }
        if (j.contains("scale")) {
            if (!FieldCodec<Vec3>::read(v, j["scale"], s.ctx, err)) return bad("scale", err);
            o.transform().setLocalScale(v);
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return bad("active", "true or false");
            o.setActive(j["active"].get<bool>());
        }
        return true;
    }

    bool components(GameObject& o, const Json& cs, FileScope& s) {
        if (!cs.is_array()) return fail(s, "/components", "a list of components");
        const size_t len = s.path.size();
        for (size_t i = 0; i < cs.size(); ++i) {
            s.path.resize(len);
            s.path += "/components/" + std::to_string(i);
            if (!component(o, cs[i], s)) return false;
        }
        s.path.resize(len);
        return true;
    }

    bool component(GameObject& o, const Json& j, FileScope& s) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return fail(s, "/type", "a component {\"type\": name, ...}");
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        // A type can be registered without a way to add it; such a type is refused like an unknown
        // one.
        if (!type || !type->add)
            return fail(s, "/type", "a known component type, not '" + typeName + "'");
        // Added before its fields are read, so fields missing from the JSON keep the values the
        // new component starts with.
        Component* c = type->add(o);
        for (auto& [key, value] : j.items())
            if (key != "type" && !setField(*c, *type, key, value, s)) return false;
        return true;
    }

    // One "field": value (or "enabled") of a component; `s.path` is the component's.
    bool setField(Component& c, const TypeInfo& type, const std::string& key, const Json& value,
                  FileScope& s) {
        const size_t len = s.path.size();
        // Checked ahead of the registered fields, so "enabled" always means the component's own
        // switch.
        if (key == "enabled") {
            if (!value.is_boolean()) return fail(s, "/enabled", "true or false");
            c.setEnabled(value.get<bool>());
            return true;
        }
        const FieldInfo* f = type.field(key);
        if (!f)
            return fail(s, "/" + pathToken(key), "a field of " + type.name + ", not '" + key + "'");
        s.path += "/" + pathToken(key);
        std::string err;
        if (!readField(*f, c, value, s, err)) return fail(s, "", err);
        s.path.resize(len);
        return true;
    }

    // {"Button": {...}, "Text#1": {...}}: fields of components the object already has.
    bool fields(GameObject& o, const Json& all, FileScope& s) {
        if (!all.is_object()) return fail(s, "/fields", "component types with their fields");
        const size_t len = s.path.size();
        for (auto& [key, values] : all.items()) {
            s.path.resize(len);
            s.path += "/fields/" + pathToken(key);
            std::string typeName = key;
            size_t index = 0;
            if (auto hash = key.find('#'); hash != std::string::npos) {
                typeName = key.substr(0, hash);
                std::string k = key.substr(hash + 1);
                // At most four digits, so the place is 9999 or less and std::stoul cannot throw.
                if (k.empty() || k.size() > 4 || !std::all_of(k.begin(), k.end(), [](char ch) {
                        return ch >= '0' && ch <= '9';
                    }))
                    return fail(s, "", "a component type, or a type and its place \"Text#1\"");
                index = std::stoul(k);
            }
            Component* c = nullptr;
            size_t seen = 0;
            for (auto& comp : o.components())
                if (!comp->destroyRequested() && comp->typeName() == typeName && seen++ == index) {
                    c = comp.get();
                    break;
                }
            if (!c || !c->typeInfo())
                return fail(s, "",
                            "a component of '" + o.name() + "', not '" + key +
                                "' (add it under \"components\")");
            if (!values.is_object())
                return fail(s, "", "the component's fields {\"field\": value}");
            for (auto& [field, value] : values.items())
                if (!setField(*c, *c->typeInfo(), field, value, s)) return false;
        }
        s.path.resize(len);
        return true;
    }

    bool resolve(FileScope& s) {
        for (auto& d : s.ctx.deferred()) {
            // Scene files look from the scene's roots, template copies from their own root.
            GameObject* target = s.base ? below(*s.base, d.path) : scene_.findByPath(d.path);
            std::string err;
            if (!target)
                err = "a reference to an existing object, not '" + d.path + "'";
            else if (!d.resolve(target, err))
                err = err.empty() ? "a reference of the field's kind" : err;
            if (!err.empty()) {
                // `s.path` has long moved on, so the error uses the place remembered when the
                // reference was read.
                s.ctx.setWhere(shortened(d.where));
                error_ = s.ctx.error(err);
                return false;
            }
        }
        s.ctx.deferred().clear();
        return true;
    }

    Scene& scene_;
    Resources* resources_;
    std::string error_;
    std::vector<std::string> notes_;
    std::vector<std::string> chain_;       // templates being built, outermost first
    std::vector<std::string> sceneChain_;  // scene files being built as bases
    // Calls of tree() and edits() now in progress. A template placed by a root object is built at
    // 2 and then edited at 2; an override or added child within that edit runs at 3.
    size_t nesting_ = 0;
    size_t editing_ = 0;
    size_t made_ = 0;           // objects made so far
    GameObject* at_ = nullptr;  // the object being built or edited, for errors
    GameObject* first_ = nullptr;
};

// Runs awake/onEnable for a freshly built subtree of a live scene, parents first.
void wakeTree(Scene& scene, GameObject& root) {
    std::vector<GameObject*> todo{&root};
    while (!todo.empty()) {
        GameObject& o = *todo.back();
        todo.pop_back();
        // Leaves out the whole subtree, as nothing below an inactive object is active in the
        // hierarchy.
        if (!o.activeInHierarchy()) continue;
        // Goes by index and reads the size anew each time, because a hook may add components to
        // this object while the loop runs.
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component& c = *o.components()[i];
            if (c.destroyRequested()) continue;
            scene.wakeComponent(c);
            // Asked after waking, since awake may have disabled the component or switched the
            // object off.
            if (c.enabled() && o.activeInHierarchy()) scene.enableComponent(c);
        }
        // Read after the object's own hooks, so children they added are woken too. Pushed in
        // reverse to wake the first child first.
        const auto& children = o.transform().children();
        for (size_t i = children.size(); i-- > 0;) todo.push_back(&children[i]->gameObject());
    }
}

}  // namespace

std::optional<Json> SceneLoader::readFile(const std::filesystem::path& file, std::string& error) {
    // The parser's own message says where the first syntax error is.
    std::string where;
    auto j = readJsonFile(file, error, &where);
    // `where` is filled only for a syntax error; otherwise the reader's own message is kept, with
    // the file name in front.
    if (!j)
        error = file.string() + ": " + (where.empty() ? error : "not valid JSON (" + where + ")");
    return j;
}

// Returns the error text, or nothing on success. Objects made before an error stay in the scene,
// unlike in instantiate().
std::optional<std::string> SceneLoader::build(Scene& scene, const Json& file,
                                              const std::string& fileName, Resources* resources) {
    Builder b(scene, resources);
    if (!b.sceneFile(file, fileName)) return b.error();
    return std::nullopt;
}

GameObject* SceneLoader::instantiate(Scene& scene, const Template& tpl, Transform* parent,
                                     Resources* resources, std::string* error) {
    // Build with hooks held back, so that every field and reference is set before awake.
    scene.holdHooks(true);
    Builder b(scene, resources);
    GameObject* root = b.templateCopy(tpl, parent);
    // Released before the clean-up and the waking below, on success and failure alike.
    scene.holdHooks(false);
    if (!root) {
        if (error) *error = b.error();
        // The first object made is the copy's root, so freeing it takes the partly built tree
        // along. It is null when the build failed before making anything.
        if (b.first()) scene.destroyImmediately(*b.first());
        return nullptr;
    }
    // In a scene that does not run hooks yet the copy stays asleep, and wake() can be called for
    // it later.
    if (scene.runsHooks()) wakeTree(scene, *root);
    return root;
}

// Does not ask runsHooks() as instantiate() does, so choosing the right moment is up to the
// caller.
void SceneLoader::wake(Scene& scene, GameObject& root) {
    wakeTree(scene, root);
}

}  // namespace wf
