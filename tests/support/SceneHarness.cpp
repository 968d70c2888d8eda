/*
 * Runs an engine for one test on a progress store of its own, and drives it frame by frame. The
 * constructor binds the store before it builds the engine, and the destructor takes them down in
 * the opposite order. Everything in between goes through that one engine: scenes are loaded or
 * awaited, and objects are looked up by path and pressed.
 */
#include "support/SceneHarness.h"

#include <chrono>
#include <thread>

#include "game/GameSetup.h"
#include "platform/base/Random.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"

namespace wf::test {

SceneHarness::SceneHarness() : SceneHarness(Options{}) {}

SceneHarness::SceneHarness(Options options) {
    // Without a seed the random sequence simply goes on from where it stands.
    if (options.seed) Random::seed(*options.seed);
    store_ = PreferenceStore::open(dataDir_.path() / "prefs.sqlite");
    Prefs::bind(store_.get());
    registerGameTypes();
    Engine::Config config;
    config.assetsDir = options.assetsDir;
    engine_ = std::make_unique<Engine>(config);
    installEngineSystems(*engine_);
}

SceneHarness::~SceneHarness() {
    // The engine goes while the store is still bound, so anything that uses Prefs during its
    // teardown still reaches this test's store. Unbinding then keeps Prefs from pointing at a
    // store that is about to be destroyed.
    engine_.reset();
    Prefs::bind(nullptr);
}

bool SceneHarness::load(std::string_view scene) {
    return engine_->scenes().loadNow(scene);
}

void SceneHarness::addScene(std::string name, SceneManager::Builder build) {
    engine_->scenes().registerScene(std::move(name), std::move(build));
}

void SceneHarness::frames(int count) {
    engine_->runFrames(count);
}

void SceneHarness::seconds(float s) {
    engine_->runSeconds(s);
}

bool SceneHarness::runUntil(const std::function<bool()>& done, float maxSeconds) {
    // The limit counts on the engine's clock. A condition that already holds runs no frame, and
    // one met by the last frame still counts, since done is asked once more at the end.
    double end = engine_->time().realtime + maxSeconds;
    while (!done() && engine_->time().realtime < end) engine_->frame();
    return done();
}

bool SceneHarness::reachScene(std::string_view scene, float maxWallSeconds) {
    auto end = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<float>(maxWallSeconds));
    while (sceneName() != scene && std::chrono::steady_clock::now() < end) {
        engine_->frame();
        // While a change is pending, the short sleep leaves processor time to other threads
        // instead of spinning through frames; on arrival it is skipped.
        if (sceneName() != scene && engine_->scenes().changePending())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return sceneName() == scene;
}

GameObject* SceneHarness::object(std::string_view path) {
    // The current scene wins when both scenes have an object at the same path.
    if (GameObject* o = engine_->scene().findByPath(path)) return o;
    return engine_->persistentScene().findByPath(path);
}

// False can mean no such object, no Button on it, or a press that the button itself turned down.
bool SceneHarness::press(std::string_view path) {
    GameObject* o = object(path);
    auto* button = o ? o->getComponent<Button>() : nullptr;
    return button && button->press();
}

}  // namespace wf::test
