/*
 * Keeps the list of known scenes, in which a scene's position is its build index, and swaps the
 * active scene on request. Load calls only record what is wanted, in pending_ or async_, and
 * applyPending() acts on it later. A background load parses its file on a worker, but objects are
 * built on the thread that calls applyPending(). The new scene is built completely before the
 * engine receives it, so a load that fails to build leaves the active scene in place.
 */
#include "platform/objects/SceneManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/SceneLoader.h"

namespace wf {

SceneManager::SceneManager(Engine& engine, std::filesystem::path scenesDir)
    : engine_(engine), dir_(std::move(scenesDir)) {
    readIndex();
}

// The worker writes into the load's error_, which is destroyed before the future parsed_ would
// block on its own, so the wait has to come first.
SceneManager::~SceneManager() {
    if (async_ && async_->parsed_.valid()) async_->parsed_.wait();
}

// A missing index is not an error and leaves the list empty, while a malformed one is logged.
// Entries that are not strings take no build index: ["A", 5, "B"] gives B index 1.
void SceneManager::readIndex() {
    auto index = dir_ / "index.json";
    std::error_code ec;
    if (!std::filesystem::exists(index, ec)) return;
    std::string error;
    auto j = SceneLoader::readFile(index, error);
    if (!j) {
        Log::error(error);
        return;
    }
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        Log::error(index.string() + ": /scenes: expected the list of scene names in build order");
        return;
    }
    for (auto& n : (*j)["scenes"]) {
        if (!n.is_string()) continue;
        std::string name = n.get<std::string>();
        entries_.push_back(Entry{name, dir_ / (name + ".json"), nullptr});
    }
}

// Replacing a scene keeps its place and so its build index. Clearing the file keeps
// loadSceneAsync() from parsing it for a scene that is now built by code.
void SceneManager::registerScene(std::string name, Builder build) {
    for (auto& e : entries_)
        if (e.name == name) {
            e.file.clear();
            e.build = std::move(build);
            return;
        }
    entries_.push_back(Entry{std::move(name), {}, std::move(build)});
}

// The pointer leads into entries_, so it must not be kept across a registerScene() call that may
// grow the list.
const SceneManager::Entry* SceneManager::entry(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::exists(std::string_view name) const {
    return entry(name) != nullptr;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::nameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= sceneCount()) return {};
    return entries_[static_cast<size_t>(buildIndex)].name;
}

bool SceneManager::loadScene(std::string_view name) {
    if (!exists(name)) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: there is no such scene");
        return false;
    }
    // Overwrites an earlier request, so the last one before applyPending() wins.
    pending_ = std::string(name);
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    std::string name = nameAt(buildIndex);
    if (name.empty()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) +
                   " cannot be loaded: there is no such scene");
        return false;
    }
    return loadScene(name);
}

void SceneManager::reloadCurrent() {
    loadScene(activeSceneName());
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const Entry* e = entry(name);
    if (!e) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: there is no such scene");
        return nullptr;
    }
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = e->name;
    if (!e->file.empty()) {
        // Reading and parsing happen on a worker; building the objects happens on the main thread.
        auto file = e->file;
        auto* errorOut = &load->error_;
        // A null result means failure, with the reason in error_. The main thread reads that text
        // only after the future is ready, so the two threads do not touch it at once.
        load->parsed_ = std::async(std::launch::async, [file, errorOut] {
            auto j = SceneLoader::readFile(file, *errorOut);
            return j ? std::make_shared<Json>(std::move(*j)) : std::shared_ptr<Json>();
        });
    }
    if (async_ && async_->parsed_.valid()) async_->parsed_.wait();
    async_ = load;
    return load;
}

std::string SceneManager::activeSceneName() const {
    return engine_.scene().name();
}

int SceneManager::activeSceneBuildIndex() const {
    return engine_.scene().buildIndex();
}

// Works from the root of the tree, so passing a child takes its whole hierarchy along.
void SceneManager::dontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.transform().root()->gameObject();
    if (&root->scene() == &engine_.persistentScene()) return;
    root->scene().transferRoot(*root, engine_.persistentScene());
}

// Builds from code if the entry has a builder, else from the parsed document, else by reading the
// file here. A failed build drops the half-made scene with its unique_ptr before replaceScene() is
// reached.
bool SceneManager::switchTo(const Entry& e, const Json* parsed) {
    auto next = std::make_unique<Scene>(engine_, e.name, buildIndexOf(e.name));
    if (e.build) {
        e.build(*next);
    } else {
        std::optional<Json> own;
        const Json* doc = parsed;
        if (!doc) {
            std::string error;
            own = SceneLoader::readFile(e.file, error);
            if (!own) {
                Log::error("Scene '" + e.name + "' cannot be loaded: " + error);
                return false;
            }
            doc = &*own;
        }
        if (auto error = SceneLoader::build(*next, *doc, e.file.string(), &engine_.resources())) {
            Log::error("Scene '" + e.name + "' cannot be loaded: " + *error);
            return false;
        }
    }
    engine_.replaceScene(std::move(next));
    return true;
}

void SceneManager::applyPending() {
    if (pending_) {
        std::string name = *pending_;
        // Cleared before the switch, so a request made while switching is kept for the next call.
        pending_.reset();
        if (async_) async_.reset();  // an immediate load wins over a background one
        if (const Entry* e = entry(name)) switchTo(*e, nullptr);
        return;
    }
    if (!async_) return;
    AsyncSceneLoad& a = *async_;
    bool ready = true;
    std::shared_ptr<Json> parsed;
    if (a.parsed_.valid()) {
        // Headless frames take no wall time: a parse finishing on its own would land on a frame
        // that depends on the machine, so there the frame waits for it and a run repeats.
        if (engine_.config().headless || engine_.config().waitForLoads) a.parsed_.wait();
        ready = a.parsed_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (ready) {
            parsed = a.parsed_.get();
            if (!parsed) {
                Log::error("Scene '" + a.name_ + "' cannot be loaded: " + a.error_);
                a.failed_ = true;
                a.done_ = true;
                async_.reset();
                return;
            }
            a.progress_ = 0.9f;
            // get() leaves the future invalid, so the document is kept here. While activation is
            // held, later calls take the else branch, count as ready and find it in stash_.
            a.stash_ = std::move(parsed);
        }
    } else {
        a.progress_ = 0.9f;
    }
    if (!ready || !a.allowSceneActivation) return;
    // The local copy keeps the load alive while async_ is emptied, so a background load started
    // during the switch is not wiped afterwards.
    auto keep = async_;
    async_.reset();
    const Entry* e = entry(keep->name_);
    // stash_ is empty for a scene built by code, which switchTo() makes with its builder.
    bool ok = e && switchTo(*e, keep->stash_.get());
    keep->stash_.reset();
    keep->progress_ = 1.0f;
    keep->done_ = true;
    keep->failed_ = !ok;
}

bool SceneManager::loadNow(std::string_view name) {
    const Entry* e = entry(name);
    if (!e) {
        Log::error("Scene '" + std::string(name) + "' cannot be loaded: there is no such scene");
        return false;
    }
    // Drops an older request, which would otherwise replace this scene at the next applyPending().
    pending_.reset();
    return switchTo(*e, nullptr);
}

}  // namespace wf
