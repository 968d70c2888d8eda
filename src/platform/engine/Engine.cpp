/*
 * Runs the game frame by frame and owns the scenes, services and clocks that a frame uses. Each
 * frame moves the clocks, applies pending scene changes, starts new components, takes the fixed
 * steps, then runs updates, routines, animation, late updates and drawing before destroyed objects
 * are removed. Services sit in a list that sets their order and in a map that finds them by type,
 * and both must stay in step. The static facades at the end work on the current engine's clocks,
 * so they need a live engine.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/Resources.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config) : config_(std::move(config)) {
    if (config_.assetsDir.empty()) config_.assetsDir = WF_ASSETS_DIR;
    previous_ = gCurrent;
    // Set before the scenes are made, so code run while they are built can already reach the
    // current engine.
    gCurrent = this;
    scene_ = std::make_unique<Scene>(*this, "", -1);
    scene_->activate();
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    persistent_->activate();
    resources_ = std::make_unique<Resources>(config_.assetsDir / "Resources");
    scenes_ = std::make_unique<SceneManager>(*this, config_.assetsDir / "scenes");
}

Engine::~Engine() {
    // Scenes go first, while every service their components may touch still exists.
    forEachSystem([this](EngineSystem& s) { s.sceneUnloading(*scene_); });
    scene_->unloadAll();
    persistent_->unloadAll();
    scene_.reset();
    persistent_.reset();
    // The map holds plain pointers to services owned by the list, so it is emptied first.
    byType_.clear();
    systems_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::current() {
    return *gCurrent;
}
Engine* Engine::currentOrNull() {
    return gCurrent;
}

TypeRegistry& Engine::types() {
    return TypeRegistry::global();
}

Scene& Engine::scene() {
    return *scene_;
}

void Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    // The reference is taken before the pointer is moved. typeid then gives the object's actual
    // class, where provide uses the type the caller named.
    EngineSystem& s = *system;
    put(typeid(s), std::move(system));
}

void Engine::put(std::type_index type, std::unique_ptr<EngineSystem> system) {
    EngineSystem* s = system.get();
    auto it = byType_.find(type);
    if (it != byType_.end()) {
        // The one it replaces keeps its place in the frame.
        auto slot = std::find_if(systems_.begin(), systems_.end(),
                                 [&](const auto& p) { return p.get() == it->second; });
        std::unique_ptr<EngineSystem> old = std::move(*slot);
        *slot = std::move(system);
        it->second = s;
        // The old service is destroyed only now, when lookups already find its replacement.
        old.reset();
    } else {
        systems_.push_back(std::move(system));
        byType_.emplace(type, s);
    }
    s->attached(time_);
    // A service that joins late has missed the activation of the current scene, so it is told
    // here.
    s->sceneActivated(*scene_);
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
    // Services hear of the unload while the old objects still exist, and of the new scene once it
    // is active.
    forEachSystem([this](EngineSystem& s) { s.sceneUnloading(*scene_); });
    scene_->unloadAll();
    scene_ = std::move(next);
    scene_->activate();
    forEachSystem([this](EngineSystem& s) { s.sceneActivated(*scene_); });
}

void Engine::runStarts() {
    // Starts may enable further components; they start in this same pass.
    auto& queue = hooks_.startQueue();
    // Indexing and rereading the size keep the loop valid when start() adds to the queue.
    for (size_t i = 0; i < queue.size(); ++i) {
        Component* c = queue[i];
        if (!c || c->started_ || !c->live_ || c->destroyRequested()) continue;
        // Marked before the call, so start() cannot run twice for one component. Live checks that
        // failed above leave a component queued for a later pass.
        c->started_ = true;
        c->start();
    }
    queue.erase(
        std::remove_if(queue.begin(), queue.end(), [](Component* c) { return !c || c->started_; }),
        queue.end());
}

void Engine::frame(float realDelta) {
    Engine* outer = gCurrent;
    gCurrent = this;
    if (realDelta < 0) realDelta = config_.headlessFrameTime;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.realtime += realDelta;
    // A long frame is capped before scaling: 0.5 real seconds at scale 1 gives about 0.333 game
    // seconds by default, while realtime gains the full 0.5.
    t.deltaTime = std::min(realDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    scenes_->applyPending();
    runStarts();

    // Fixed steps from accumulated scaled time; none while the time scale is 0.
    t.fixedAccumulator += t.deltaTime;
    float frameDelta = t.deltaTime;
    // Leftover time carries over: with frames of 1/60 and steps of 0.02, the first frame takes no
    // step and the second takes one, leaving about 0.0133. The small tolerance stops rounding from
    // delaying a step.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator >= t.fixedDeltaTime - 1e-7) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        // Hooks read the step length as deltaTime here; the frame's own value is put back after
        // each step.
        t.deltaTime = t.fixedDeltaTime;
        hooks_.forEach(HookLists::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        forEachSystem([&](EngineSystem& s) { s.fixedStep(t.fixedDeltaTime); });
        t.inFixedStep = false;
        t.deltaTime = frameDelta;
    }

    forEachSystem([&](EngineSystem& s) { s.beginUpdate(t); });
    hooks_.forEach(HookLists::kUpdate, [](Component& c) { c.update(); });
    routines_.resumeDue(t.time, t.realtime, t.frameCount);
    invoker_.runDue(t.time, t.frameCount);
    forEachSystem([&](EngineSystem& s) { s.animate(t.deltaTime); });
    hooks_.forEach(HookLists::kLateUpdate, [](Component& c) { c.lateUpdate(); });
    forEachSystem([](EngineSystem& s) { s.draw(); });
    routines_.resumeEndOfFrame(t.frameCount);
    // Removal waits until here, so objects destroyed during the frame last through its hooks and
    // drawing.
    persistent_->processDestroys();
    scene_->processDestroys();
    routines_.collect();
    gCurrent = outer;
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !quit_; ++i) frame();
}

void Engine::runSeconds(float seconds) {
    // The tiny margin keeps rounding in the summed frame times from adding an extra frame.
    double end = time_.realtime + seconds - 1e-9;
    while (time_.realtime < end && !quit_) frame();
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    if (GameObject* o = scene_->find(nameOrPath)) return o;
    return persistent_->find(nameOrPath);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    if (GameObject* o = scene_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    auto out = scene_->findAllWithTag(tag);
    auto more = persistent_->findAllWithTag(tag);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

float Time::deltaTime() {
    return Engine::current().time().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Engine::current().time().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return Engine::current().time().fixedDeltaTime;
}
double Time::time() {
    return Engine::current().time().time;
}
double Time::realtimeSinceStartup() {
    return Engine::current().time().realtime;
}
float Time::timeScale() {
    return Engine::current().time().timeScale;
}
void Time::setTimeScale(float scale) {
    // A negative scale becomes 0, so game time can stop but not run backwards.
    Engine::current().time().timeScale = std::max(0.0f, scale);
}
long long Time::frameCount() {
    return Engine::current().time().frameCount;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Very Low", "Low",       "Medium",
                                            "High",     "Very High", "Ultra"};
    return n;
}
int QualitySettings::level() {
    return Engine::current().time().qualityLevel;
}
void QualitySettings::setLevel(int level) {
    Engine::current().time().qualityLevel =
        std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

}  // namespace wf
