#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/GameObject.h"

namespace wf {

class Engine;
struct Template;

// One loaded scene: owns its objects (in creation order) and carries out their lifecycle.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    // A live scene runs hooks as soon as objects and components appear; a scene being built
    // waits until it is activated.
    bool live() const { return live_; }
    // Hooks run at once only in a live scene that is not building a template copy.
    bool runsHooks() const { return live_ && hold_ == 0; }
    void holdHooks(bool hold) { hold_ += hold ? 1 : -1; }
    // Frees an object tree that never ran any hook (a copy that failed to build).
    void destroyImmediately(GameObject& object);

    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // Copies a template into this scene under `parent`; its hooks run once every field and
    // reference is set. Null (and an error line) when the template does not build.
    GameObject* instantiate(const Template& tpl, Transform* parent = nullptr);
    GameObject* instantiate(const Template& tpl, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // Destruction is carried out at the end of the frame.
    void destroy(GameObject& object);
    void destroy(Component& component);

    // Active objects only. A name with '/' is a path from a root object ("Canvas/Panel/Text").
    GameObject* find(std::string_view nameOrPath) const;
    // Any object, active or not, by path from a root.
    GameObject* findByPath(std::string_view path) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_)
            if (!o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }

    // Lifecycle, driven by the engine.
    void activate();
    void processDestroys();
    void unloadAll();
    // Moves a root object (and its subtree) from this scene into `target`.
    void transferRoot(GameObject& root, Scene& target);
    // Moves an object and its subtree into `target`, leaving the hierarchy as it is.
    void transferTree(GameObject& object, Scene& target);

    // Hook delivery for one component (used by GameObject and Component).
    void wakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void destroyComponentNow(Component& c);

private:
    friend class GameObject;
    void wakeObject(GameObject& o);
    void sleepObject(GameObject& o);
    void markDestroy(GameObject& o);
    void collectSubtree(GameObject& o, std::vector<GameObject*>& out);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool live_ = false;
    int hold_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
};

}  // namespace wf
