/*
 * Keeps an object's components and active state in step with its scene. attach and refreshActive
 * record the change first, then have the Scene run the hooks, provided it runs them at that
 * moment. Otherwise the list and the flags wait until the scene wakes the object.
 */
#include "platform/objects/GameObject.h"

#include <cxxabi.h>

#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c, unsigned hooks, const std::type_info& type) {
    Component& ref = *c;
    ref.owner_ = this;
    ref.hooks_ = hooks;
    ref.type_ = TypeRegistry::global().find(std::type_index(type));
    components_.push_back(std::move(c));
    if (ref.hasHook(Component::kHookAnimatorMove)) animatorMoveHooks_.push_back(&ref);
    if (scene_->runsHooks() && activeInHierarchy_) {
        // The component is already listed, so its awake can find it through the object. Awake may
        // also disable or destroy it, hence the fresh test before enabling.
        scene_->wakeComponent(ref);
        if (ref.enabled_ && !ref.destroyRequested()) scene_->enableComponent(ref);
    }
}

void GameObject::detach(Component& c) {
    if (c.hasHook(Component::kHookAnimatorMove)) animatorMoveHooks_.erase(&c);
    // This frees the component, so its raw pointer in the hook list has to go first.
    std::erase_if(components_, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::global().find(typeName);
    if (!t || !t->add) return nullptr;
    return t->add(*this);
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (auto& c : components_) {
        if (c->destroyRequested()) continue;
        // Walks up the base types, so a base name also finds a derived component.
        for (const TypeInfo* t = c->typeInfo(); t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void GameObject::parentChanged() {
    refreshActive();
}

void GameObject::refreshActive() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (scene_->runsHooks()) {
            if (now)
                scene_->wakeObject(*this);
            else
                scene_->sleepObject(*this);
        }
    }
    // Comes after this object's own flag is set, because the children read it.
    for (Transform* c : transform_.children()) c->gameObject().refreshActive();
}

}  // namespace wf
