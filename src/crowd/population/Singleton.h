/*
 * Gives each component type T one shared instance, found or created on the first request and kept
 * in a static reference. Instance() looks in the scene first and creates an object only when it
 * finds none. Destroying a T ends this: later requests get null, so callers must check the result.
 */
#pragma once
#include <mutex>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace Crowd {

// A component of which the scene should hold exactly one: Instance() finds it, or makes one on
// an object of its own that survives scene loads.
template <class T>
class Singleton : public wf::Component {
public:
    static inline wf::Ref<T> _instance;
    // Statics of a template exist once per T, so one type's lock and quitting flag do not affect
    // another's.
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;

    static T* Instance() {
        const std::string type = typeName();
        if (applicationIsQuitting) {
            wf::Log::warning("[Singleton] Instance '" + type +
                             "' already destroyed on application quit. Won't create again - "
                             "returning null.");
            return nullptr;
        }
        // The mutex is not recursive and stays held while the component is added, so nothing that
        // runs during that step may call Instance() for the same T on this thread.
        std::lock_guard<std::mutex> guard(_lock);
        wf::Scene& scene = wf::Engine::current().scene();
        if (!_instance) _instance = wf::Ref<T>(scene.findObjectOfType<T>());
        // Counted on every call, even with a cached instance. With two or more the error is
        // logged, nothing is created and the cached one is still returned.
        if (scene.findObjectsOfType<T>().size() > 1) {
            wf::Log::error(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopening the scene might fix it.");
        } else if (!_instance) {
            wf::GameObject& o = scene.createObject("(singleton) " + type);
            _instance = wf::Ref<T>(o.addComponent<T>());
            wf::Engine::current().scenes().dontDestroyOnLoad(o);
            wf::Log::info("[Singleton] An instance of " + type + " is needed in the scene, so '" +
                          o.name() + "' was created with DontDestroyOnLoad.");
        } else {
            wf::Log::info("[Singleton] Using instance already created: " +
                          _instance->gameObject().name());
        }
        return _instance.get();
    }

    void onDestroy() override {
        // A duplicate being destroyed leaves the reference to the real instance alone.
        if (_instance.get() == this) _instance.reset();
        applicationIsQuitting = true;
    }

private:
    // T says its full name ("Crowd.CitizenFactory") in kFullName.
    static std::string typeName() { return T::kFullName; }
};

}  // namespace Crowd
