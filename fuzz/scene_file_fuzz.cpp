// Feeds arbitrary bytes to the scene-file reader: every input must either build a scene or be
// refused with an error text, never crash. The input is read as a scene of the shipped scenes'
// folder, so it may place the shipped templates and be a variant of a shipped scene.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/SceneLoader.h"
#include "platform/reflection/TypeRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool registered = (registerGameTypes(), true);
    (void)registered;
    wf::Json j = wf::Json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    wf::Engine engine;
    wf::Scene scene(engine, "Fuzz", 0);
    auto error =
        wf::SceneLoader::build(scene, j, WF_ASSETS_DIR "/scenes/fuzz.json", &engine.resources());
    if (error && error->empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
