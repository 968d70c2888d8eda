#include "platform/reflection/SceneLoader.h"

#include "platform/reflection/Resources.h"
#include "platform/objects/Scene.h"

namespace wf {
namespace {

class Builder {
public:
    Builder(Scene& scene, LoadContext& ctx) : scene_(scene), ctx_(ctx) {}

    // Returns the root built, or null with ctx error in `error_`.
    GameObject* object(const Json& j, Transform* parent, const std::string& where) {
        ctx_.setWhere(where);
        if (!j.is_object()) return fail("an object");
        const Json* spec = &j;
        if (j.contains("template")) {
            if (!j["template"].is_string()) return fail("\"template\" to be a resource path", "/template");
            auto tpl = ctx_.resources() ? ctx_.resources()->load<Template>(j["template"].get<std::string>()) : nullptr;
            if (!tpl) return fail("an existing template, not '" + j["template"].get<std::string>() + "'", "/template");
            std::string err;
            GameObject* root = SceneLoader::instantiate(scene_, *tpl, parent, ctx_.resources(), &err);
            if (!root) {
                error_ = err;
                return nullptr;
            }
            created_.push_back(root);
            ctx_.setWhere(where);
            if (!header(*root, j, where, true)) return nullptr;
            return root;
        }
        if (!spec->contains("name") || !(*spec)["name"].is_string()) return fail("a \"name\" string", "/name");
        GameObject& o = scene_.createObject((*spec)["name"].get<std::string>(), parent);
        created_.push_back(&o);
        if (!header(o, *spec, where, false)) return nullptr;
        if (spec->contains("components")) {
            const Json& cs = (*spec)["components"];
            if (!cs.is_array()) return fail("a list of components", "/components");
            for (size_t i = 0; i < cs.size(); ++i)
                if (!component(o, cs[i], where + "/components/" + std::to_string(i))) return nullptr;
        }
        if (spec->contains("children")) {
            const Json& ch = (*spec)["children"];
            if (!ch.is_array()) return fail("a list of child objects", "/children");
            for (size_t i = 0; i < ch.size(); ++i)
                if (!object(ch[i], &o.transform(), where + "/children/" + std::to_string(i))) return nullptr;
        }
        return &o;
    }

    const std::string& error() const { return error_; }
    const std::vector<GameObject*>& created() const { return created_; }

private:
    GameObject* fail(std::string_view expected, std::string_view sub = "") {
        ctx_.setWhere(ctx_.where() + std::string(sub));
        error_ = ctx_.error(expected);
        return nullptr;
    }

    bool header(GameObject& o, const Json& j, const std::string& where, bool fromTemplate) {
        static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                      "scale", "components", "children", "template"};
        for (auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : kKeys) known = known || key == k;
            if (!known) {
                ctx_.setWhere(where + "/" + key);
                error_ = ctx_.error("one of name, tag, layer, active, position, rotation, scale, "
                                    "components, children, template");
                return false;
            }
        }
        if (fromTemplate && (j.contains("components") || j.contains("children"))) {
            ctx_.setWhere(where);
            error_ = ctx_.error("no components or children beside a template (edit the template)");
            return false;
        }
        std::string err;
        if (j.contains("name")) {
            if (!j["name"].is_string()) return failAt(where + "/name", "a string");
            o.setName(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return failAt(where + "/tag", "a string");
            o.setTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_number_integer() || j["layer"].get<int>() < 0 || j["layer"].get<int>() > 31)
                return failAt(where + "/layer", "an integer layer 0..31");
            o.setLayer(j["layer"].get<int>());
        }
        Vec3 v;
        if (j.contains("position")) {
            if (!FieldCodec<Vec3>::read(v, j["position"], ctx_, err)) return failAt(where + "/position", err);
            o.transform().setLocalPosition(v);
        }
        if (j.contains("rotation")) {
            Quat q;
            if (!FieldCodec<Quat>::read(q, j["rotation"], ctx_, err)) return failAt(where + "/rotation", err);
            o.transform().setLocalRotation(q);
        }
        if (j.contains("scale")) {
            if (!FieldCodec<Vec3>::read(v, j["scale"], ctx_, err)) return failAt(where + "/scale", err);
            o.transform().setLocalScale(v);
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return failAt(where + "/active", "true or false");
            o.setActive(j["active"].get<bool>());
        }
        return true;
    }

    bool failAt(const std::string& where, std::string_view expected) {
        ctx_.setWhere(where);
        error_ = ctx_.error(expected);
        return false;
    }

    bool component(GameObject& o, const Json& j, const std::string& where) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return failAt(where + "/type", "a component {\"type\": name, ...}");
        std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type || !type->add) return failAt(where + "/type", "a known component type, not '" + typeName + "'");
        Component* c = type->add(o);
        for (auto& [key, value] : j.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) return failAt(where + "/enabled", "true or false");
                c->setEnabled(value.get<bool>());
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f) return failAt(where + "/" + key, "a field of " + typeName + ", not '" + key + "'");
            ctx_.setWhere(where + "/" + key);
            std::string err;
            if (!f->read(*c, value, ctx_, err)) return failAt(where + "/" + key, err);
        }
        return true;
    }

    Scene& scene_;
    LoadContext& ctx_;
    std::string error_;
    std::vector<GameObject*> created_;
};

GameObject* resolvePath(Scene& scene, GameObject* templateRoot, std::string_view path) {
    if (!templateRoot) return scene.findByPath(path);
    if (path == "." || path.empty()) return templateRoot;
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
    Transform* t = templateRoot->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

std::optional<std::string> resolveAll(Scene& scene, GameObject* templateRoot, LoadContext& ctx) {
    for (auto& d : ctx.deferred()) {
        ctx.setWhere(d.where);
        GameObject* target = resolvePath(scene, templateRoot, d.path);
        if (!target) return ctx.error("a reference to an existing object, not '" + d.path + "'");
        std::string err;
        if (!d.resolve(target, err)) return ctx.error(err);
    }
    ctx.deferred().clear();
    return std::nullopt;
}

// Runs awake/onEnable for a freshly built subtree of a live scene, parents first.
void wakeTree(Scene& scene, GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.components().size(); ++i) {
        Component& c = *o.components()[i];
        if (c.destroyRequested()) continue;
        scene.wakeComponent(c);
        if (c.enabled() && o.activeInHierarchy()) scene.enableComponent(c);
    }
    auto children = o.transform().children();
    for (Transform* t : children) wakeTree(scene, t->gameObject());
}

}  // namespace

std::optional<Json> SceneLoader::readFile(const std::filesystem::path& file, std::string& error) {
    // The parser's own message says where the first syntax error is.
    std::string where;
    auto j = readJsonFile(file, error, &where);
    if (!j)
        error = file.string() + ": " + (where.empty() ? error : "not valid JSON (" + where + ")");
    return j;
}

std::optional<std::string> SceneLoader::build(Scene& scene, const Json& file, const std::string& fileName,
                                              Resources* resources) {
    LoadContext ctx(fileName, resources);
    if (!file.is_object() || !file.contains("objects") || !file["objects"].is_array())
        return ctx.error("a scene {\"objects\": [ ... ]}");
    Builder b(scene, ctx);
    const Json& objects = file["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        if (!b.object(objects[i], nullptr, "/objects/" + std::to_string(i))) return b.error();
    return resolveAll(scene, nullptr, ctx);
}

GameObject* SceneLoader::instantiate(Scene& scene, const Template& tpl, Transform* parent,
                                     Resources* resources, std::string* error) {
    LoadContext ctx(tpl.file, resources);
    // Build with hooks held back, so that every field and reference is set before awake.
    scene.holdHooks(true);
    Builder b(scene, ctx);
    GameObject* root = b.object(tpl.object, parent, "/object");
    std::optional<std::string> err;
    if (!root)
        err = b.error();
    else
        err = resolveAll(scene, root, ctx);
    scene.holdHooks(false);
    if (err) {
        if (error) *error = *err;
        if (!b.created().empty()) scene.destroyImmediately(*b.created().front());
        return nullptr;
    }
    if (scene.runsHooks()) wakeTree(scene, *root);
    return root;
}

void SceneLoader::wake(Scene& scene, GameObject& root) { wakeTree(scene, root); }

}  // namespace wf
