#include "whiskerfield/GameRunner.h"

#include <cstdio>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/store/DataFolders.h"
#include "platform/store/Prefs.h"
#include "whiskerfield/GameSetup.h"

int runHeadless(const GameOptions& options) {
    wf::StdoutLogSink printer;
    if (options.seed) wf::Random::seed(*options.seed);
    auto store = wf::PreferenceStore::open(wf::DataFolders::storeFile(options.dataDir));
    wf::Prefs::bind(store.get());

    registerGameTypes();
    wf::Engine engine;
    installEngineSystems(engine);
    std::string scene = options.scene.empty() ? engine.scenes().nameAt(0) : options.scene;
    int code = 0;
    if (scene.empty()) {
        wf::Log::error("There is no scene to run: the scene list is empty");
        code = 1;
    } else if (!engine.scenes().loadNow(scene)) {
        code = 1;
    } else {
        engine.runSeconds(options.seconds);
    }
    wf::Prefs::bind(nullptr);
    return code;
}
