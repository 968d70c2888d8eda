#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/objects/Transform.h"

namespace wf {

class Scene;

// A short ordered list of components that keeps its first few entries in place, so that reading
// it every frame does not reach for memory elsewhere.
class ComponentList {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Component* operator[](std::size_t i) const {
        return i < kInPlace ? inPlace_[i] : more_[i - kInPlace];
    }
    void push_back(Component* c) {
        if (size_ < kInPlace)
            inPlace_[size_] = c;
        else
            more_.push_back(c);
        ++size_;
    }
    // Takes every entry of c out, keeping the others in order.
    void erase(const Component* c) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < size_; ++i)
            if (Component* x = (*this)[i]; x != c) set(out++, x);
        size_ = out;
        more_.resize(out > kInPlace ? out - kInPlace : 0);
    }

private:
    static constexpr std::size_t kInPlace = 3;
    void set(std::size_t i, Component* c) {
        if (i < kInPlace)
            inPlace_[i] = c;
        else
            more_[i - kInPlace] = c;
    }
    std::size_t size_ = 0;
    Component* inPlace_[kInPlace] = {};
    std::vector<Component*> more_;
};

// A named thing in a scene: tag, layer, active flag, a transform and its components.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Waking or sleeping an object runs enable/disable hooks down its subtree at once.
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Adds a component; in a live scene its awake/onEnable run before this returns.
    template <class T>
    T* addComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        attach(std::move(c), hookMaskOf<T>(), typeid(T));
        return raw;
    }
    // Adds a registered component type by name; null when the name is unknown.
    Component* addComponent(std::string_view typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyRequested())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its subtree depth-first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The components that override onAnimatorMove, in the order of components(): an Animator
    // walks these each frame instead of every component.
    const ComponentList& animatorMoveHooks() const { return animatorMoveHooks_; }

    // Text form used in log lines: "name (GameObject)".
    std::string toString() const { return name_ + " (GameObject)"; }

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_)
            for (T* t : getComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject().collectInChildren<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c, unsigned hooks, const std::type_info& type);
    void parentChanged();
    void refreshActive();
    // Takes a component out of components() (and the hook list) when it is destroyed.
    void detach(Component& c);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    ComponentList animatorMoveHooks_;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace wf
