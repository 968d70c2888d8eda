// Frame time of the fight at 1280x720 with SDL's software renderer, as a machine without a
// graphics card draws it. Run it under a display (xvfb-run works) so that presenting costs what it
// costs on a desktop; without one it falls back to the dummy video driver and says so.
//
// The shipped scenes "Gameplayfighting", "PlayerSelection" (the roster) and "Gameplay" (the farm
// on mission 3, its cats out; each skipped when it is missing), "Town" once its hundred citizens
// are out, as shipped and with the crowd runner's view over it (colours, legend, chart, an
// inspected citizen), and a fixture of the same make
// as the fight whose figure does not move with the scene's content: two fighters of capsules,
// spheres and boxes on a floor before a backdrop, and a HUD of about forty UI elements with
// their texts. Counters: median_ms and p90_ms per whole frame (game logic,
// drawing, present), draw_ms for the drawing alone, and x_floor, the median against a frame that
// only clears and presents the window, measured in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/StaticVariables.h"
#include "crowd/CrowdView.h"
#include "crowd/population/CitizenFactory.h"
#include "crowd/population/GajoCitizen.h"
#include "game/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Shape.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "platform/window/PngWriter.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
using wf::Color;
using wf::GameObject;
using wf::Vec3;

double gFloorMedianMs = 0;

std::unique_ptr<wf::Window> openWindow() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        std::fprintf(stderr, "window_bench: no display, timing the dummy video driver\n");
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    wf::Window::Options o;
    o.vsync = false;  // time the work, not the display's refresh
    o.software = true;
    o.resizable = false;
    std::string error;
    auto w = wf::Window::open(o, error);
    if (!w) std::fprintf(stderr, "window_bench: %s\n", error.c_str());
    return w;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

GameObject& shape(wf::Scene& s, const char* name, GameObject* parent, wf::ShapeKind kind, Vec3 size,
                  Vec3 at, Color color) {
    GameObject& o = s.createObject(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(at);
    auto* sh = o.addComponent<wf::Shape>();
    sh->kind = kind;
    sh->size = size;
    sh->color = color;
    return o;
}

void fighter(wf::Scene& s, const char* name, float x, Color fur, bool facingLeft) {
    using K = wf::ShapeKind;
    GameObject& root = s.createObject(name);
    root.transform().setPosition({x, 0, 0});
    float f = facingLeft ? -1.0f : 1.0f;
    auto& body = shape(s, "Body", &root, K::Capsule, {0.9f, 1.6f, 0.7f}, {0, 1.1f, 0}, fur);
    body.getComponent<wf::Shape>()->label = name;
    body.getComponent<wf::Shape>()->labelOffset = {0, 1.6f, 0};
    shape(s, "Head", &root, K::Sphere, {0.75f, 0.7f, 0.7f}, {0.1f * f, 2.15f, 0}, fur);
    shape(s, "EarL", &root, K::Box, {0.15f, 0.25f, 0.1f}, {-0.2f, 2.5f, 0}, fur);
    shape(s, "EarR", &root, K::Box, {0.15f, 0.25f, 0.1f}, {0.2f, 2.5f, 0}, fur);
    shape(s, "ArmFront", &root, K::Capsule, {0.25f, 0.8f, 0.25f}, {0.45f * f, 1.3f, -0.3f}, fur);
    shape(s, "ArmBack", &root, K::Capsule, {0.25f, 0.8f, 0.25f}, {0.45f * f, 1.3f, 0.3f}, fur);
    shape(s, "Glove", &root, K::Sphere, {0.3f, 0.3f, 0.3f}, {0.65f * f, 1.0f, -0.3f},
          {0.8f, 0.1f, 0.1f, 1});
    shape(s, "LegL", &root, K::Box, {0.3f, 0.6f, 0.3f}, {-0.2f, 0.3f, 0}, fur);
    shape(s, "LegR", &root, K::Box, {0.3f, 0.6f, 0.3f}, {0.2f, 0.3f, 0}, fur);
    shape(s, "Tail", &root, K::Cylinder, {0.12f, 0.9f, 0.12f}, {-0.5f * f, 0.9f, 0.2f}, fur);
}

GameObject& element(wf::Scene& s, const char* name, GameObject& parent, wf::Vec2 anchor,
                    wf::Vec2 at, wf::Vec2 size) {
    GameObject& o = s.createObject(name, &parent.transform());
    auto* rt = o.addComponent<wf::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
}

void text(GameObject& o, const char* words, int size, Color color) {
    auto* t = o.addComponent<wf::Text>();
    t->text = words;
    t->fontSize = size;
    t->color = color;
    t->alignment = wf::TextAlignment::MiddleCenter;
}

void buildFightFixture(wf::Scene& s) {
    using K = wf::ShapeKind;
    GameObject& cam = s.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 2.2f, -9});
    cam.transform().setEulerAngles({8, 0, 0});
    cam.addComponent<wf::Camera>()->clearColor = {0.55f, 0.75f, 0.95f, 1};
    shape(s, "Floor", nullptr, K::Box, {30, 1, 8}, {0, -0.5f, 0}, {0.45f, 0.38f, 0.3f, 1});
    shape(s, "Ring", nullptr, K::Plane, {12, 1, 4}, {0, 0.01f, 0}, {0.6f, 0.5f, 0.4f, 1});
    shape(s, "Wall", nullptr, K::Box, {30, 6, 0.5f}, {0, 3, 6}, {0.7f, 0.7f, 0.65f, 1});
    for (float x : {-8.0f, 0.0f, 8.0f})
        shape(s, "Tree", nullptr, K::Cylinder, {0.8f, 4, 0.8f}, {x, 2, 4}, {0.3f, 0.55f, 0.25f, 1});
    fighter(s, "You", -1.5f, {0.85f, 0.7f, 0.5f, 1}, false);
    fighter(s, "Rival", 1.5f, {0.35f, 0.35f, 0.4f, 1}, true);

    GameObject& canvas = s.createObject("Canvas");
    canvas.addComponent<wf::Canvas>();
    canvas.addComponent<wf::RectTransform>();
    const Color panel{0.95f, 0.85f, 0.55f, 0.9f}, ink{0.15f, 0.15f, 0.15f, 1};
    // Health bars: a frame and a fill each, with the fighters' names.
    for (int side = 0; side < 2; ++side) {
        wf::Vec2 anchor{side ? 1.0f : 0.0f, 1};
        float dir = side ? -1.0f : 1.0f;
        auto& frame = element(s, "HealthFrame", canvas, anchor, {dir * 240, -40}, {420, 36});
        frame.addComponent<wf::Image>()->color = ink;
        auto& fill = element(s, "Health", frame, {0.5f, 0.5f}, {0, 0}, {410, 26});
        auto* bar = fill.addComponent<wf::Image>();
        bar->color = {0.2f, 0.85f, 0.3f, 1};
        bar->setFillAmount(side ? 0.6f : 0.85f);
        bar->fillOrigin = side;
        text(element(s, "Name", canvas, anchor, {dir * 120, -80}, {200, 30}),
             side ? "Rival" : "You", 24, Color::white());
    }
    auto& timer = element(s, "Timer", canvas, {0.5f, 1}, {0, -60}, {90, 90});
    auto* clock = timer.addComponent<wf::Image>();
    clock->fillMethod = wf::FillMethod::Radial;
    clock->setFillAmount(0.7f);
    clock->color = {1, 1, 1, 0.8f};
    text(element(s, "Seconds", timer, {0.5f, 0.5f}, {0, 0}, {90, 90}), "42", 36, ink);
    // Controls, settings and counters.
    struct B {
        const char* name;
        wf::Vec2 anchor, at, size;
    };
    const B buttons[] = {
        {"Jump", {0, 0}, {110, 70}, {150, 70}},        {"Punch", {1, 0}, {-360, 70}, {150, 70}},
        {"Kick", {1, 0}, {-200, 70}, {150, 70}},       {"Head", {1, 0}, {-280, 160}, {150, 70}},
        {"Block", {1, 0}, {-120, 160}, {150, 70}},     {"Pause", {1, 1}, {-80, -120}, {120, 50}},
        {"Settings", {1, 1}, {-220, -120}, {140, 50}},
    };
    for (const B& b : buttons) {
        auto& o = element(s, b.name, canvas, b.anchor, b.at, b.size);
        o.addComponent<wf::Image>()->color = panel;
        o.addComponent<wf::Button>();
        text(element(s, "Label", o, {0.5f, 0.5f}, {0, 0}, b.size), b.name, 26, ink);
    }
    s.find("Canvas/Punch")->addComponent<wf::UIAnimation>();
    for (int i = 0; i < 4; ++i) {
        auto& coin = element(s, "Coin", canvas, {0, 1}, {60 + 130.0f * i, -130}, {36, 36});
        coin.addComponent<wf::Image>()->color = {1, 0.8f, 0.1f, 1};
        text(element(s, "Count", coin, {1, 0.5f}, {45, 0}, {80, 30}), "1250", 22, Color::white());
    }
    text(element(s, "Round", canvas, {0.5f, 1}, {0, -130}, {400, 40}), "Round 2 - Fight!", 32,
         Color::white());
}

struct Fight {
    std::filesystem::path dir;
    std::unique_ptr<wf::PreferenceStore> store;
    std::unique_ptr<wf::Engine> engine;
    wf::WindowSystem* drawing = nullptr;
    std::string scene;

    Fight(wf::Window& window, const std::string& wanted) {
        dir = std::filesystem::temp_directory_path() /
              ("wf-window-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        store = wf::PreferenceStore::open(dir / "prefs.sqlite");
        wf::Prefs::bind(store.get());
        registerGameTypes();
        wf::Engine::Config config;
        config.headless = false;
        engine = std::make_unique<wf::Engine>(config);
        installEngineSystems(*engine);
        auto system = std::make_unique<wf::WindowSystem>(*engine, window.renderer());
        drawing = system.get();
        engine->addSystem(std::move(system));
        engine->scenes().registerScene("FightFixture", buildFightFixture);
        scene = wanted;
        if (!engine->scenes().exists(scene) || !engine->scenes().loadNow(scene)) scene.clear();
    }
    ~Fight() {
        engine.reset();
        wf::Prefs::bind(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The floor: clear the window and present it, nothing else.
void BM_PresentOnly(benchmark::State& state) {
    auto window = openWindow();
    if (!window) return state.SkipWithError("no window");
    std::vector<double> times;
    for (auto _ : state) {
        auto t = Clock::now();
        SDL_SetRenderDrawColor(window->renderer(), 0, 0, 0, 255);
        SDL_RenderClear(window->renderer());
        window->present();
        times.push_back(msSince(t));
    }
    gFloorMedianMs = percentile(times, 0.5);
    state.counters["median_ms"] = gFloorMedianMs;
    state.SetLabel(window->videoDriver() + ", " + window->rendererName());
}
BENCHMARK(BM_PresentOnly)->Iterations(300)->Unit(benchmark::kMillisecond);

// At the picture quality `quality` (QualitySettings levels; 3, Medium, is the game's default);
// `warmUp` frames before the clock starts, after which `prepare` may add to the scene.
void benchFrames(benchmark::State& state, const std::string& sceneName, int quality = 3,
                 int warmUp = 30, const std::function<void(wf::Engine&)>& prepare = {}) {
    auto window = openWindow();
    if (!window) return state.SkipWithError("no window");
    Fight fight(*window, sceneName);
    wf::QualitySettings::setLevel(quality);
    if (fight.scene.empty()) return state.SkipWithError("the scene is missing or did not load");
    fight.engine->runFrames(warmUp);  // past the first frames' starts and first text renders
    if (prepare) {
        prepare(*fight.engine);
        fight.engine->runFrames(30);
    }
    std::vector<double> frames, draws;
    for (auto _ : state) {
        if (fight.engine->scenes().activeSceneName() != fight.scene) {
            // The fight ended on its own: begin it again, off the clock.
            state.PauseTiming();
            fight.engine->scenes().loadNow(fight.scene);
            fight.engine->runFrames(5);
            state.ResumeTiming();
        }
        auto t = Clock::now();
        fight.engine->frame();
        double logicAndDraw = msSince(t);
        window->present();
        frames.push_back(msSince(t));
        // The drawing alone, once more over the same state.
        auto d = Clock::now();
        fight.drawing->renderer().render(wf::SceneRenderer::scenesOf(*fight.engine));
        draws.push_back(msSince(d));
        benchmark::DoNotOptimize(logicAndDraw);
    }
    // WF_BENCH_SHOT=folder keeps the last frame of each scene, to see what was timed.
    if (const char* dir = std::getenv("WF_BENCH_SHOT")) {
        fight.drawing->renderer().render(wf::SceneRenderer::scenesOf(*fight.engine));
        int w = 0, h = 0;
        auto pixels = window->readPixels(w, h);
        std::string error;
        wf::PngWriter::write(std::filesystem::path(dir) / (fight.scene + ".png"), w, h,
                             pixels.data(), w, error);
    }
    double median = percentile(frames, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p90_ms"] = percentile(frames, 0.9);
    state.counters["draw_ms"] = percentile(draws, 0.5);
    if (gFloorMedianMs > 0) state.counters["x_floor"] = median / gFloorMedianMs;
    state.SetLabel(fight.scene + ", " + window->videoDriver() + ", " + window->rendererName());
}
// The shipped fight scene.
void BM_FightFrame(benchmark::State& state) {
    benchFrames(state, "Gameplayfighting");
}
BENCHMARK(BM_FightFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The same at High: outlines and the sky's gradient on top.
void BM_FightFrameHigh(benchmark::State& state) {
    benchFrames(state, "Gameplayfighting", 4);
}
BENCHMARK(BM_FightFrameHigh)->Iterations(600)->Unit(benchmark::kMillisecond);

// The roster: the preview cat on its stage and the fifteen country buttons.
void BM_RosterFrame(benchmark::State& state) {
    benchFrames(state, "PlayerSelection");
}
BENCHMARK(BM_RosterFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The farm on a fight mission, so that its country cats stand about the map.
void BM_FarmFrame(benchmark::State& state) {
    StaticVariables::LevelCounter = 3;
    benchFrames(state, "Gameplay");
    StaticVariables::LevelCounter = 1;
}
BENCHMARK(BM_FarmFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The town, its citizens all out (one every 0.05 s), as the game shows it.
void BM_TownFrame(benchmark::State& state) {
    benchFrames(state, "Town", 3, 400);
}
BENCHMARK(BM_TownFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The same with the crowd runner's view over it, inspecting the first citizen.
void BM_TownViewFrame(benchmark::State& state) {
    benchFrames(state, "Town", 3, 400, [](wf::Engine& engine) {
        auto* view = engine.scene().createObject("CrowdView").addComponent<CrowdView>();
        for (auto& g : Crowd::CitizenFactory::listaGajos)
            if (g) {
                view->inspect(g->id);
                break;
            }
    });
}
BENCHMARK(BM_TownViewFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

// The fixture, for a figure that does not move with the scene's content.
void BM_FightFixtureFrame(benchmark::State& state) {
    benchFrames(state, "FightFixture");
}
BENCHMARK(BM_FightFixtureFrame)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
