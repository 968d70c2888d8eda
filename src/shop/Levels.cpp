/*
 * Reads the stored vehicle number when the component wakes, turns it into a position in the
 * players list, then switches that entry on and the others off. CheckPlayer may be run again after
 * the stored number changes.
 */
#include "shop/Levels.h"

#include <array>
#include <string>

#include "core/PrefKeys.h"
#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"

namespace {

constexpr std::array<const char*, 3> kSelectedLines{
    "Player_1 Selected.....", "Player_2 Selected.....", "Player_3 Selected....."};

}  // namespace

void Levels::describe(wf::TypeBuilder<Levels>& t) {
    t.field("players", &Levels::players)
        .field("player", &Levels::player)
        .op("CheckPlayer", &Levels::CheckPlayer);
}

void Levels::awake() {
    CheckPlayer();
}

int Levels::missionVehicleFor(int storedIndex, int missionVehicles) {
    // With no vehicles there is no valid position; -1 equals no index in CheckPlayer's loop.
    if (missionVehicles <= 0) return -1;
    // Anything the garage never writes (a hand-edited store) drives the first vehicle.
    if (storedIndex < 0 || storedIndex > 5) return 0;
    // With three vehicles, a stored 4 gives 4 % 3 = 1, the second body.
    return storedIndex % missionVehicles;
}

void Levels::CheckPlayer() {
    int chosen = missionVehicleFor(wf::Prefs::getInt(PrefKeys::kSelectedVehicle),
                                   static_cast<int>(players.size()));
    for (size_t i = 0; i < players.size(); ++i) {
        const auto& body = players[i];
        if (!body) continue;
        bool shown = static_cast<int>(i) == chosen;
        body->setActive(shown);
        if (!shown) continue;
        player = body;
        if (i < kSelectedLines.size()) wf::Log::info(kSelectedLines[i]);
    }
}
