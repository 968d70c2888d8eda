#include "whiskerfield/GameRunner.h"

#include <cstdio>

#include "game/GameSetup.h"
#include "platform/adsdk/AdDisplay.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/SceneManager.h"
#include "platform/store/DataFolders.h"
#include "platform/store/Prefs.h"

int runHeadless(const GameOptions& options) {
    wf::StdoutLogSink printer;
    if (options.seed) wf::Random::seed(*options.seed);
    auto store = wf::PreferenceStore::open(wf::DataFolders::storeFile(options.dataDir));
    wf::Prefs::bind(store.get());

    registerGameTypes();
    int code = 0;
    {
        // The engine goes before the store is let go: its scenes unload into a bound store, so
        // what they commit on the way out (a coin count still running) is saved.
        wf::Engine engine;
        installEngineSystems(engine);
        startAdNetworks(engine, wf::DataFolders::storeFile(options.dataDir).parent_path());
        std::string scene = options.scene.empty() ? engine.scenes().nameAt(0) : options.scene;

        // Scripted input: the given file, else the scene's own demo script when it has one.
        auto inputFile = options.inputFile;
        if (!inputFile && !scene.empty()) {
            auto demo = engine.config().assetsDir / "input" / (scene + ".txt");
            std::error_code ec;
            if (std::filesystem::is_regular_file(demo, ec)) inputFile = demo;
        }
        if (inputFile) {
            std::string error;
            auto script = wf::ScriptedInput::load(*inputFile, error);
            if (!script) {
                wf::Log::error(error);
                wf::Prefs::bind(nullptr);
                return 2;
            }
            wf::Log::info("Playing scripted input " + inputFile->string());
            // A recorded play closes its adverts itself, on the frames the player did.
            if (script->advertsWait()) wf::adsdk::AdDisplay::global().setAttached(true);
            engine.service<wf::Input>().setScript(std::move(script));
        }

        if (scene.empty()) {
            wf::Log::error("There is no scene to run: the scene list is empty");
            code = 1;
        } else if (!engine.scenes().loadNow(scene)) {
            code = 1;
        } else {
            engine.runSeconds(options.seconds);
        }
    }
    // What a script's adverts left on the screen goes with the run.
    if (wf::adsdk::AdDisplay::global().attached()) wf::adsdk::AdDisplay::global().clear();
    wf::Prefs::bind(nullptr);
    return code;
}
