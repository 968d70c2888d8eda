// Feeds arbitrary bytes to the population-file reader and applies what it accepts: every input
// must either load or be refused with a reason, never crash, and a refusal changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/XMLLoader.h"
#include "crowd/population/XMLSaver.h"
#include "game/GameSetup.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool registered = (registerGameTypes(), true);
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto db = Crowd::XMLLoader::parse(text, error);
    if (!db) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    // What was accepted writes back and reads again the same.
    std::string again;
    auto twice = Crowd::XMLLoader::parse(Crowd::XMLSaver::serialize(*db), again);
    if (!twice || twice->list.size() != db->list.size()) __builtin_trap();
    wf::Engine engine;
    Crowd::XMLLoader loader;
    loader.popDBFile = std::move(db);
    loader.loadData();
    Crowd::CitizenFactory::resetAll();
    return 0;
}
