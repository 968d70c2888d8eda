#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflection/JsonFwd.h"

namespace wf {

class Engine;
class GameObject;
class Scene;

// A scene loading in the background. Its progress stops at 0.9 while activation is held.
class AsyncSceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false the loaded scene waits; set true to let it replace the active scene.
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    std::future<std::shared_ptr<Json>> parsed_;  // null when the file could not be read
    std::shared_ptr<Json> stash_;
    std::string error_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// Knows the scenes by name and build index and carries out scene changes between frames.
// Scene files live in assets/scenes/<name>.json, in the build order of assets/scenes/index.json;
// tests may add scenes built in code.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager(Engine& engine, std::filesystem::path scenesDir);
    ~SceneManager();

    // Adds a scene built by code, after the scenes of the index (or replaces one by name).
    void registerScene(std::string name, Builder build);
    bool exists(std::string_view name) const;
    int buildIndexOf(std::string_view name) const;  // -1 when unknown
    std::string nameAt(int buildIndex) const;       // "" when out of range
    int sceneCount() const { return static_cast<int>(entries_.size()); }

    // Requests: the active scene is replaced after the current step. An unknown scene logs one
    // error naming it and leaves the current scene (returns false).
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    void reloadCurrent();
    std::shared_ptr<AsyncSceneLoad> loadSceneAsync(std::string_view name);
    bool changePending() const { return pending_.has_value() || async_ != nullptr; }

    std::string activeSceneName() const;
    int activeSceneBuildIndex() const;

    // Moves a root object (with its subtree) out of the active scene so it survives loads.
    void dontDestroyOnLoad(GameObject& object);

    // Engine: carry out a pending request (frame start); advance background loads.
    void applyPending();

    // Builds a scene now (outside the frame), for runners and tests; false on failure.
    bool loadNow(std::string_view name);

private:
    struct Entry {
        std::string name;
        std::filesystem::path file;  // empty for scenes built by code
        Builder build;
    };
    const Entry* entry(std::string_view name) const;
    bool switchTo(const Entry& e, const Json* parsed);
    void readIndex();

    Engine& engine_;
    std::filesystem::path dir_;
    std::vector<Entry> entries_;
    std::optional<std::string> pending_;
    std::shared_ptr<AsyncSceneLoad> async_;
};

}  // namespace wf
