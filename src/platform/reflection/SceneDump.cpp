#include "platform/reflection/SceneDump.h"

#include <unordered_map>

#include "platform/objects/Scene.h"

namespace wf {
namespace {

Json vec3(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

}  // namespace

Json SceneDump::tree(const Scene& scene) {
    Json objects = Json::array();
    for (GameObject* o : scene.rootObjects()) objects.push_back(object(*o));
    return Json{{"scene", scene.name()}, {"objects", std::move(objects)}};
}

Json SceneDump::object(const GameObject& o) {
    // The creation order decides the order of updates and of searches by name, so it is recorded.
    std::unordered_map<const GameObject*, size_t> order;
    const auto& all = o.scene().objects();
    for (size_t i = 0; i < all.size(); ++i) order[all[i].get()] = i;
    // Deep trees are walked with a list of pending children rather than by recursion.
    struct Pending {
        const GameObject* object;
        Json* out;
    };
    Json root;
    std::vector<Pending> todo{{&o, &root}};
    while (!todo.empty()) {
        Pending p = todo.back();
        todo.pop_back();
        const GameObject& g = *p.object;
        Json& j = *p.out;
        const Transform& t = g.transform();
        Quat q = t.localRotation();
        j["name"] = g.name();
        j["tag"] = g.tag();
        j["layer"] = g.layer();
        j["active"] = g.activeSelf();
        j["order"] = order[&g];
        j["position"] = vec3(t.localPosition());
        j["rotation"] = Json::array({q.x, q.y, q.z, q.w});
        j["scale"] = vec3(t.localScale());
        Json& cs = j["components"] = Json::array();
        for (auto& c : g.components())
            if (!c->destroyRequested()) cs.push_back(component(*c));
        Json& ch = j["children"] = Json::array();
        for (size_t i = 0; i < t.children().size(); ++i) ch.push_back(Json::object());
        for (size_t i = t.children().size(); i-- > 0;)
            todo.push_back({&t.children()[i]->gameObject(), &ch[i]});
    }
    return root;
}

Json SceneDump::component(const Component& c) {
    Json j{{"type", std::string(c.typeName())}, {"enabled", c.enabled()}};
    Json fields = Json::object();
    // A base type's fields come first; a field a derived type names again keeps the derived value.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = c.typeInfo(); t; t = t->base) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) fields[f.name] = f.write(c);
    j["fields"] = std::move(fields);
    return j;
}

}  // namespace wf
