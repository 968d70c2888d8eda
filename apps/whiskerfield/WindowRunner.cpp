#include "whiskerfield/WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "game/GameSetup.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/SceneManager.h"
#include "platform/store/DataFolders.h"
#include "platform/store/Prefs.h"
#include "platform/window/AdOverlay.h"
#include "platform/window/InputRecorder.h"
#include "platform/window/PngWriter.h"
#include "platform/window/SdlAudioBackend.h"
#include "platform/window/Window.h"
#include "platform/window/WindowInput.h"
#include "platform/window/WindowSystem.h"

namespace {

// Everything one windowed run needs once its scene is loaded.
struct Running {
    wf::Engine& engine;
    wf::Window& window;
    wf::WindowInput& input;
    wf::WindowSystem& drawing;
    wf::SdlAudioBackend* sound;
    wf::AdOverlay& ads;
};

// Feeds the window's events; false once the player closed the window.
bool pumpEvents(Running& r) {
    wf::Viewport viewport = r.drawing.renderer().currentViewport();
    int width = 0, height = 0;
    r.window.outputSize(width, height);
    float ratio = r.window.pixelRatio();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A full-screen advert takes the player's clicks and keys while it is up.
        if (r.ads.handle(e, ratio)) continue;
        switch (r.input.handle(e, viewport, height, ratio)) {
            case wf::WindowInput::Action::Quit:
                open = false;
                break;
            case wf::WindowInput::Action::ToggleFullscreen:
                r.window.toggleFullscreen();
                break;
            case wf::WindowInput::Action::None:
                break;
        }
    }
    return open;
}

int play(Running& r, bool fixedFrames) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 begin = SDL_GetPerformanceCounter();
    Uint64 last = begin;
    long long frames = 0;
    double deadline = 0;  // seconds since begin when the next frame is due
    while (!r.engine.quitRequested()) {
        Uint64 start = SDL_GetPerformanceCounter();
        if (!pumpEvents(r)) break;
        // Real frame time; the engine runs its fixed steps inside it. A stall (a dragged window)
        // counts as a short frame rather than a leap.
        float delta = static_cast<float>((start - last) / frequency);
        last = start;
        if (fixedFrames)
            r.engine.frame();  // the headless frame time: a replay sees these frames
        else
            r.engine.frame(std::clamp(delta, 0.0f, 0.25f));
        if (r.sound) r.sound->update();
        r.window.present();
        ++frames;
        if (!r.window.presentWaits()) {
            // No vsync to wait for: keep to the display's rate rather than spin, against a
            // deadline so that the rounding of each wait does not add up.
            const double target = 1.0 / r.window.refreshRate();
            double now = (SDL_GetPerformanceCounter() - begin) / frequency;
            deadline = std::max(deadline + target, now - target);
            if (deadline > now) SDL_Delay(static_cast<Uint32>((deadline - now) * 1000.0));
        }
    }
    double seconds = (SDL_GetPerformanceCounter() - begin) / frequency;
    char line[96];
    std::snprintf(line, sizeof line, "Window: %lld frames in %.1f s (%.0f per second)", frames,
                  seconds, seconds > 0 ? frames / seconds : 0.0);
    wf::Log::info(line);
    return 0;
}

int screenshot(Running& r, const ScreenshotOptions& shot) {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    for (int i = 0; i < shot.frames; ++i) {
        bool open = pumpEvents(r);
        r.engine.frame();  // the headless frame time, so a screenshot is repeatable
        if (r.sound) r.sound->update();
        bool last = i + 1 == shot.frames || r.engine.quitRequested() || !open;
        if (last) pixels = r.window.readPixels(width, height);
        r.window.present();
        if (last) break;
    }
    std::string error;
    if (pixels.empty()) {
        wf::Log::error("Screenshot: could not read the window's pixels: " +
                       std::string(SDL_GetError()));
        return 1;
    }
    if (!wf::PngWriter::write(shot.file, width, height, pixels.data(), width, error)) {
        wf::Log::error("Screenshot: " + error);
        return 1;
    }
    wf::Log::info("Screenshot: wrote " + shot.file.string() + " (" + std::to_string(width) + "x" +
                  std::to_string(height) + ", frame " + std::to_string(r.engine.time().frameCount) +
                  ")");
    return 0;
}

// The scripted input, if any, and the first scene; an exit code, 0 when both are in place.
int startScene(wf::Engine& engine, const GameOptions& options) {
    if (options.inputFile) {
        std::string error;
        auto script = wf::ScriptedInput::load(*options.inputFile, error);
        if (!script) {
            wf::Log::error(error);
            return 2;
        }
        engine.service<wf::Input>().setScript(std::move(script));
    }
    std::string scene = options.scene.empty() ? engine.scenes().nameAt(0) : options.scene;
    if (scene.empty()) {
        wf::Log::error("There is no scene to run: the scene list is empty");
        return 1;
    }
    return engine.scenes().loadNow(scene) ? 0 : 1;
}

int runInWindow(const GameOptions& options, const ScreenshotOptions* shot) {
    wf::StdoutLogSink printer;
    // A screenshot run races through its frames: keep its sounds off the speakers.
    if (shot && !std::getenv("SDL_AUDIODRIVER")) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);

    wf::Window::Options windowOptions;
    windowOptions.allowOffscreen = shot != nullptr;
    windowOptions.vsync = shot == nullptr;
    // Pictures come from SDL's own software renderer, the same on every machine.
    windowOptions.software = shot != nullptr;
    std::string error;
    auto window = wf::Window::open(windowOptions, error);
    if (!window) {
        SDL_Quit();
        if (shot) {
            wf::Log::error("Screenshot: " + error);
            return 1;
        }
        std::fprintf(stderr, "No window can open here (%s); running headless.\n", error.c_str());
        return runHeadless(options);
    }

    if (options.seed) wf::Random::seed(*options.seed);
    auto store = wf::PreferenceStore::open(wf::DataFolders::storeFile(options.dataDir));
    wf::Prefs::bind(store.get());
    registerGameTypes();
    int code = 0;
    {
        wf::Engine::Config config;
        config.headless = false;
        config.waitForLoads = options.recordFile.has_value();
        wf::Engine engine(config);
        auto audio = wf::SdlAudioBackend::open();
        wf::SdlAudioBackend* sound = audio.get();
        if (audio) engine.provide<wf::AudioBackend>(std::move(audio));
        installEngineSystems(engine);
        if (options.addSystems) options.addSystems(engine);
        startAdNetworks(engine, wf::DataFolders::storeFile(options.dataDir).parent_path());
        std::ofstream record;
        if (options.recordFile) {
            record.open(*options.recordFile, std::ios::trunc);
            if (!record) {
                wf::Log::error("Cannot write the recording " + options.recordFile->string());
                wf::Prefs::bind(nullptr);
                return 1;
            }
            record << "# replay: whiskerfield --headless --input FILE"
                   << (options.seed ? " --seed " + std::to_string(*options.seed) : std::string())
                   << " --seconds S" << std::endl;
        }
        wf::WindowInput input(engine);
        std::optional<wf::InputRecorder> recorder;
        if (options.recordFile) recorder.emplace(engine, input, record);
        auto system = std::make_unique<wf::WindowSystem>(engine, window->renderer(), &input);
        wf::WindowSystem& drawing = *system;
        engine.addSystem(std::move(system));
        // After the scene: adverts are drawn over it.
        auto overlay = std::make_unique<wf::AdOverlay>(window->renderer(), drawing.renderer());
        wf::AdOverlay& ads = *overlay;
        engine.addSystem(std::move(overlay));
        if (recorder) ads.setCloseHandler([&recorder] { recorder->closeAdvert(); });

        code = startScene(engine, options);
        if (code == 0) {
            wf::Log::info("Window: " + window->videoDriver() + " video, " + window->rendererName() +
                          " renderer" + (sound ? ", " + sound->driver() + " audio" : ""));
            Running r{engine, *window, input, drawing, sound, ads};
            code = shot ? screenshot(r, *shot) : play(r, options.recordFile.has_value());
        }
    }
    wf::Prefs::bind(nullptr);
    window.reset();
    SDL_Quit();
    return code;
}

}  // namespace

int runWindowed(const GameOptions& options) {
    return runInWindow(options, nullptr);
}

int runScreenshot(const GameOptions& options, const ScreenshotOptions& shot) {
    return runInWindow(options, &shot);
}
