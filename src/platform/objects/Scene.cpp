/*
 * Owns a scene's objects and takes their components through awake, enable, disable and destroy.
 * Flags on each component keep a repeated step from running its hook again, which lets hooks call
 * back into the scene. Destruction has two stages: destroy marks and queues, then processDestroys
 * runs the hooks and frees the memory. Hook lists, routines and delayed calls belong to the
 * engine, so a component has to leave them before it is freed.
 */
#include "platform/objects/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/reflection/Template.h"

namespace wf {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Destroy hooks still run here and reach the engine, so the engine must outlive the scene.
    unloadAll();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    // An object lives in the scene of its parent.
    if (parent && &parent->gameObject().scene() != this)
        return parent->gameObject().scene().createObject(std::move(name), parent);
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    if (parent) {
        // Linked by hand, which runs no hooks; the object has no components yet. Its own flag
        // starts true, so the parent's state alone decides whether it is active.
        o.transform_.parent_ = parent;
        Transform::moved();
        parent->children_.push_back(&o.transform_);
        o.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return o;
}

GameObject* Scene::instantiate(const Template& tpl, Transform* parent) {
    std::string error;
    GameObject* o = SceneLoader::instantiate(*this, tpl, parent, &engine_.resources(), &error);
    if (!o) Log::error("Template '" + tpl.name + "' cannot be copied: " + error);
    return o;
}

GameObject* Scene::instantiate(const Template& tpl, Vec3 position, Quat rotation,
                               Transform* parent) {
    // Place the copy before its hooks run, so awake sees where it stands.
    holdHooks(true);
    std::string error;
    GameObject* o = SceneLoader::instantiate(*this, tpl, parent, &engine_.resources(), &error);
    if (o) {
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
    }
    holdHooks(false);
    if (!o) {
        Log::error("Template '" + tpl.name + "' cannot be copied: " + error);
        return nullptr;
    }
    // Skipped in a scene that is not yet live, where activate wakes the copy later, and while an
    // outer hold remains.
    if (runsHooks()) SceneLoader::wake(*this, *o);
    return o;
}

void Scene::markDestroy(GameObject& o) {
    // The whole tree is marked at once so that searches skip it from now on, though destroy queues
    // only its top.
    o.destroyRequested_ = true;
    for (auto& c : o.components_) c->destroyRequested_ = true;
    for (Transform* t : o.transform_.children()) markDestroy(t->gameObject());
}

void Scene::destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    markDestroy(object);
    pendingObjects_.push_back(&object);
}

void Scene::destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingComponents_.push_back(&component);
}

GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // The path picks the object before its activity is tested: an inactive first match gives
        // null, even if a later one is active.
        GameObject* o = findByPath(nameOrPath);
        return o && o->activeInHierarchy() && !o->destroyRequested() ? o : nullptr;
    }
    for (auto& o : objects_)
        if (o->name_ == nameOrPath && o->activeInHierarchy_ && !o->destroyRequested_)
            return o.get();
    return nullptr;
}

GameObject* Scene::findByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "Canvas/Panel/Text" the slash is at 6: the root must be "Canvas", and its transform
    // looks up "Panel/Text". Without a slash the whole string is the root name. If one "Canvas"
    // lacks the rest, the next root of that name is tried.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform_.parent_ || o->name_ != rootName || o->destroyRequested_) continue;
        if (slash == std::string_view::npos) return o.get();
        if (Transform* t = o->transform_.find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyRequested_) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && o->activeInHierarchy_ && !o->destroyRequested_)
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent_ && !o->destroyRequested_) out.push_back(o.get());
    return out;
}

void Scene::wakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the call, so an awake that gets its object woken again does not recurse.
    c.awoken_ = true;
    c.awake();
}

void Scene::enableComponent(Component& c) {
    if (c.live_ || c.destroyRequested_) return;
    c.live_ = true;
    // Listed before onEnable runs, so if that hook disables the component, the removal finds it.
    engine_.hooks().add(c);
    c.onEnable();
}

void Scene::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    engine_.hooks().remove(c);
    c.onDisable();
}

void Scene::wakeObject(GameObject& o) {
    // Index loop: hooks may add components to this very object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyRequested_ || !o.activeInHierarchy_) continue;
        // Awake runs even for a disabled component. The object's activity is tested again
        // afterwards because awake may have switched it off.
        wakeComponent(c);
        if (c.enabled_ && o.activeInHierarchy_) enableComponent(c);
    }
}

void Scene::sleepObject(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        disableComponent(c);
        // Routines do not outlive their object's deactivation.
        engine_.routines().stopAll(c);
    }
}

void Scene::activate() {
    if (live_) return;
    live_ = true;
    // A woken object may leave this scene (kept across loads, taking its children) or remove
    // others: the slot moves on only while it still holds the object just woken, so the one that
    // slid into it is not skipped. Waking twice does nothing.
    for (size_t i = 0; i < objects_.size();) {
        GameObject* o = objects_[i].get();
        if (o->activeInHierarchy_ && !o->destroyRequested_) wakeObject(*o);
        // If the object in slot 2 leaves, the next one slides into slot 2 and i stays at 2. `o`
        // may be gone by now, so it is only compared.
        if (i < objects_.size() && objects_[i].get() == o) ++i;
    }
}

void Scene::destroyComponentNow(Component& c) {
    // onDisable comes before onDestroy, which is owed only to a component that had its awake.
    // Routines and delayed calls are dropped last, so those begun by these hooks go too.
    disableComponent(c);
    if (c.awoken_) {
        c.awoken_ = false;
        c.onDestroy();
    }
    engine_.routines().stopAll(c);
    engine_.invoker().cancel(c);
}

void Scene::collectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* t : o.transform_.children()) collectSubtree(t->gameObject(), out);
}

void Scene::processDestroys() {
    // Destroy hooks may ask for more destruction: repeat until nothing is left.
    while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
        // Taken out first because hooks can append to the pending lists during the loops; what
        // they add is handled in the next round.
        auto components = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (Component* c : components) {
            if (!c) continue;
            GameObject& o = c->gameObject();
            if (o.destroyRequested_) continue;  // goes with its object below
            destroyComponentNow(*c);
            o.detach(*c);
        }
        auto objects = std::move(pendingObjects_);
        pendingObjects_.clear();
        std::vector<GameObject*> doomed;
        // A child destroyed before its parent is queued as well, so it appears twice in `doomed`.
        // The flags in destroyComponentNow prevent a second onDestroy, and the set below drops the
        // duplicate.
        for (GameObject* o : objects) collectSubtree(*o, doomed);
        for (GameObject* o : doomed)
            for (auto& c : o->components_) destroyComponentNow(*c);
        // Unlinked before freeing, or a surviving parent would keep a pointer to a dead child.
        for (GameObject* o : objects) o->transform_.detachFromParent();
        if (doomed.empty()) continue;
        std::unordered_set<GameObject*> gone(doomed.begin(), doomed.end());
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                      [&](const std::unique_ptr<GameObject>& p) {
                                          return gone.count(p.get()) != 0;
                                      }),
                       objects_.end());
    }
}

void Scene::unloadAll() {
    // Index loops: destroy hooks may still create objects, which go too.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        o.destroyRequested_ = true;
        for (size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            c.destroyRequested_ = true;
            destroyComponentNow(c);
        }
    }
    // Objects are freed only after the loop, so a destroy hook can still reach the scene's other
    // objects.
    objects_.clear();
    pendingObjects_.clear();
    pendingComponents_.clear();
}

void Scene::transferRoot(GameObject& root, Scene& target) {
    if (&target == this) return;
    root.transform_.setParent(nullptr, true);
    transferTree(root, target);
}

void Scene::transferTree(GameObject& object, Scene& target) {
    if (&target == this) return;
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (GameObject* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(),
                               [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        // Only ownership moves: the object keeps its address, so pointers to it and its components
        // stay valid, and no hooks run.
        o->scene_ = &target;
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
    }
}

}  // namespace wf

namespace wf {

void Scene::destroyImmediately(GameObject& object) {
    // Leaves the engine's lists untouched, so a component that was ever enabled would stay behind
    // there as a dangling pointer.
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    object.transform_.detachFromParent();
    std::unordered_set<GameObject*> gone(subtree.begin(), subtree.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](const std::unique_ptr<GameObject>& p) {
                                      return gone.count(p.get()) != 0;
                                  }),
                   objects_.end());
}

}  // namespace wf
