#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/objects/HookLists.h"
#include "platform/time/Invoker.h"
#include "platform/time/Routine.h"

namespace wf {

class GameObject;
class Resources;
class Scene;
class SceneManager;
class TypeRegistry;

// The clocks of the running engine.
struct TimeState {
    double time = 0;               // game seconds (scaled)
    double realtime = 0;           // real seconds since start
    float deltaTime = 0;           // scaled frame time (the fixed step inside fixed steps)
    float unscaledDeltaTime = 0;   // real frame time
    float fixedDeltaTime = 0.02f;  // fixed step length in game seconds
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // at most this much game time is stepped per frame
    double fixedTime = 0;
    double fixedAccumulator = 0;
    long long frameCount = 0;
    bool inFixedStep = false;
    int qualityLevel = 3;
};

// A service of the engine (physics, animation, input, sound, drawing, ...). The engine keeps one
// of each type, looks it up by that type and calls it at its place in the frame; it never knows
// what the game is.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // When the engine takes the service, with the clocks as they are then.
    virtual void attached(const TimeState& /*time*/) {}
    virtual void sceneActivated(Scene& /*scene*/) {}
    virtual void sceneUnloading(Scene& /*scene*/) {}
    // After the fixed-step hooks of one step: move bodies, report contacts.
    virtual void fixedStep(float /*dt*/) {}
    // After the fixed steps, before the updates: take this frame's input.
    virtual void beginUpdate(const TimeState& /*time*/) {}
    // After the routines: advance animation state machines.
    virtual void animate(float /*dt*/) {}
    // After the late updates.
    virtual void draw() {}
};

// The engine: owns the scenes, the clocks, the routines and the services, and runs frames.
// One engine is current at a time; the game reaches it through the static facades.
class Engine {
public:
    struct Config {
        std::filesystem::path assetsDir;  // defaults to the built-in assets folder
        bool headless = true;
        float headlessFrameTime = 1.0f / 60.0f;
        // Frames wait for background scene loads as headless ones do (a window's play being
        // recorded, so that its replay switches scenes on the same frames).
        bool waitForLoads = false;
    };

    Engine();
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    const Config& config() const { return config_; }
    TimeState& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    Invoker& invoker() { return invoker_; }
    HookLists& hooks() { return hooks_; }
    SceneManager& scenes() { return *scenes_; }
    TypeRegistry& types();
    Resources& resources() { return *resources_; }
    // The active scene (an empty one named "" before any load).
    Scene& scene();
    // Objects marked to survive scene loads live here.
    Scene& persistentScene() { return *persistent_; }

    // Takes a service under its own type, in place of one of the same type; services take part in
    // the frame in the order they were first added.
    void addSystem(std::unique_ptr<EngineSystem> system);
    // Takes a service under the type T, which may be an interface it implements.
    template <class T>
    T& provide(std::unique_ptr<T> service) {
        T& s = *service;
        put(typeid(T), std::move(service));
        return s;
    }
    // The service of type T, or nullptr.
    template <class T>
    T* system() const {
        auto it = byType_.find(typeid(T));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // The service of type T, made on first use: by T::makeDefault() where T has one (an
    // interface names its default implementation so), else as a T.
    template <class T>
    T& service() {
        if (T* s = system<T>()) return *s;
        if constexpr (requires { T::makeDefault(); })
            return provide<T>(T::makeDefault());
        else
            return provide<T>(std::make_unique<T>());
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    // Runs one frame of `realDelta` real seconds (the headless frame time when negative).
    void frame(float realDelta = -1.0f);
    void runFrames(int count);
    // Runs headless frames until `seconds` of real time have passed.
    void runSeconds(float seconds);

    // Finds an active object by name or path in the active scene, then the persistent one.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Hook for the scene manager: swaps the active scene now (between frames).
    void replaceScene(std::unique_ptr<Scene> next);

private:
    void runStarts();
    void put(std::type_index type, std::unique_ptr<EngineSystem> system);
    // By index: a service made during a pass (on first use) joins without upsetting it.
    template <class F>
    void forEachSystem(F&& f) {
        for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
    }

    Config config_;
    TimeState time_;
    HookLists hooks_;
    RoutineScheduler routines_;
    Invoker invoker_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Resources> resources_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> byType_;
    Engine* previous_ = nullptr;
    bool quit_ = false;
};

// Static view of the current engine's clocks, for game code.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static long long frameCount();
};

// Quality levels of the engine (0 lowest .. 5 highest).
struct QualitySettings {
    static int level();
    static void setLevel(int level);
    static const std::vector<std::string>& names();
};

}  // namespace wf
