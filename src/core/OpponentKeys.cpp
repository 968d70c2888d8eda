/*
 * Finds the opponent keys whose stored string equals their own name and applies one step to each;
 * clearing, defeating and asking differ only in that step.
 */
#include "core/OpponentKeys.h"

#include "core/CountryTable.h"
#include "platform/store/Prefs.h"

namespace {

// Writing inside the loop is fine: settle changes the store, not the table being walked.
template <typename Settle>
void settlePending(Settle settle) {
    for (const Country* c : CountryTable::bySlotOrder()) {
        if (wf::Prefs::getString(c->opponentKey) == c->opponentKey) settle(c->opponentKey);
    }
}

}  // namespace

void OpponentKeys::clearPendingOpponent() {
    settlePending([](std::string_view key) { wf::Prefs::setString(key, "null"); });
}

void OpponentKeys::defeatPendingOpponent() {
    settlePending([](std::string_view key) { wf::Prefs::setInt(key, 1); });
}

// Passes a step that writes nothing, so asking leaves the keys pending.
bool OpponentKeys::anyPending() {
    bool pending = false;
    settlePending([&](std::string_view) { pending = true; });
    return pending;
}
