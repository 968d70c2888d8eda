#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/store/PreferenceStore.h"
#include "support/ProcessGuard.h"
#include "support/TempDir.h"

namespace wf::test {

// Drives the game frame by frame for tests: its own engine, a fresh progress store in a
// temporary folder, a seeded random source and a capture of the log. What the game changes of
// the process-wide values (the static values, the crowd, the ad networks, ...) is put back when
// the harness goes (after its engine).
class SceneHarness {
public:
    struct Options {
        std::optional<std::uint64_t> seed = 1;
        std::filesystem::path assetsDir;  // empty: the shipped assets
    };
    SceneHarness();
    explicit SceneHarness(Options options);
    ~SceneHarness();

    Engine& engine() { return *engine_; }
    PreferenceStore& store() { return *store_; }
    LogCapture& log() { return log_; }
    const TempDir& dataDir() const { return dataDir_; }

    // Loads a scene (shipped, or a fixture added with addScene) at once; false on failure.
    bool load(std::string_view scene);
    void addScene(std::string name, SceneManager::Builder build);

    void frames(int count);
    // Headless frames (1/60 s each) until `seconds` of real time have passed.
    void seconds(float seconds);
    // Runs frames until `done()` or `maxSeconds` pass; returns done().
    bool runUntil(const std::function<bool()>& done, float maxSeconds);

    // Runs frames until `scene` is the active scene: a background load parses on a worker, so
    // this waits on the wall clock too (at most `maxWallSeconds`). True when it got there.
    bool reachScene(std::string_view scene, float maxWallSeconds = 20);

    // Presses the UI button at that path in the active scene, as a player's click would;
    // false when there is no such button or it is not usable.
    bool press(std::string_view path);

    // Any object (active or not) by path in the active scene, then among the survivors.
    GameObject* object(std::string_view path);
    template <class T>
    T* get(std::string_view path) {
        GameObject* o = object(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    std::string sceneName() { return engine_->scenes().activeSceneName(); }

private:
    ProcessGuard guard_;  // first: it puts the values back after everything else has gone
    TempDir dataDir_;
    std::unique_ptr<PreferenceStore> store_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace wf::test
