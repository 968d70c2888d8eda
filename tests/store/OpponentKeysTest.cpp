/*
 * Runs OpponentKeys against an in-memory store bound to Prefs and checks which opponent keys its
 * two operations rewrite. A key is pending while it holds its own name as a string; clearing turns
 * that into the string "null" and defeating turns it into the int 1. The tests write such states
 * through Prefs, call one operation and read the keys back with their kinds.
 */
#include <gtest/gtest.h>

#include <optional>
#include <variant>

#include "core/CountryTable.h"
#include "core/OpponentKeys.h"
#include "platform/store/Prefs.h"

namespace {

using wf::Prefs;
using Stored = std::optional<std::variant<int, std::string>>;  // nullopt: key absent

class OpponentKeysTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::bind(store_.get()); }
    // Prefs keeps a plain pointer, so it is unbound here, before store_ is destroyed along with
    // the fixture.
    void TearDown() override { Prefs::bind(nullptr); }

    static void put(const std::string& key, const Stored& v) {
        if (!v) return;
        if (auto* i = std::get_if<int>(&*v)) {
            Prefs::setInt(key, *i);
        } else {
            Prefs::setString(key, std::get<std::string>(*v));
        }
    }
    // Goes through entries() because the getters hide the kind: getInt gives 0 for a string as
    // well as for a stored 0, and getString gives "" for an int.
    static Stored read(const std::string& key) {
        if (!Prefs::hasKey(key)) return std::nullopt;
        auto& s = Prefs::store();
        for (const auto& e : s.entries()) {
            if (e.key == key) return e.isInt ? Stored(e.intValue) : Stored(e.stringValue);
        }
        return std::nullopt;
    }

    std::unique_ptr<wf::PreferenceStore> store_ = wf::PreferenceStore::openInMemory();
};

const Stored kAbsent = std::nullopt;
Stored str(const char* s) {
    return std::string(s);
}

// One key's value before the call and what it must be after each of the two operations, every
// state starting from the same before value.
struct KeyCase {
    const char* key;
    Stored before;
    Stored afterClear;
    Stored afterDefeat;
};

// Only a key holding exactly its own name is pending; everything else must be left alone.
const KeyCase kKeys[] = {
    {"PakCat", str("PakCat"), str("null"), 1},                     // pending
    {"RussianCat", str("RussianCat"), str("null"), 1},             // pending, last number, slot 4
    {"SouthKoreaCat", str("SouthKoreaCat"), str("null"), 1},       // pending, last slot
    {"USACat", str("null"), str("null"), str("null")},             // cleared
    {"UAECat", 1, 1, 1},                                           // defeated
    {"UKCat", str("IndiaCat"), str("IndiaCat"), str("IndiaCat")},  // another cat's name
    {"ChinaCat", str("chinacat"), str("chinacat"), str("chinacat")},  // case differs
    {"IndiaCat", 0, 0, 0},                                            // int that is not 1
    {"Auscat", kAbsent, kAbsent, kAbsent},                            // unmet stays absent
};

TEST_F(OpponentKeysTest, ClearAndDefeatChangeOnlyPendingKeys) {
    for (bool defeat : {false, true}) {
        SCOPED_TRACE(defeat ? "defeat" : "clear");
        Prefs::deleteAll();
        for (const auto& k : kKeys) put(k.key, k.before);
        // This key holds its own name just as a pending one does, yet it must survive both calls,
        // so matching value against key is not enough to be rewritten.
        Prefs::setString("NotACountry", "NotACountry");

        defeat ? OpponentKeys::defeatPendingOpponent() : OpponentKeys::clearPendingOpponent();

        for (const auto& k : kKeys) {
            EXPECT_EQ(read(k.key), defeat ? k.afterDefeat : k.afterClear) << k.key;
        }
        EXPECT_EQ(Prefs::getString("NotACountry"), "NotACountry");
    }
}

TEST_F(OpponentKeysTest, EveryOpponentKeyIsVisited) {
    for (const Country& c : CountryTable::byNumberOrder()) {
        Prefs::setString(c.opponentKey, c.opponentKey);
    }
    OpponentKeys::clearPendingOpponent();
    for (const Country& c : CountryTable::byNumberOrder()) {
        EXPECT_EQ(Prefs::getString(c.opponentKey), "null") << c.opponentKey;
        // "null" must read as 0 so the mission scene shows that cat again.
        EXPECT_EQ(Prefs::getInt(c.opponentKey), 0) << c.opponentKey;
    }
}

TEST_F(OpponentKeysTest, DefeatedStaysDefeatedClearedCanBePendingAgain) {
    Prefs::setString("IranCat", "IranCat");
    OpponentKeys::defeatPendingOpponent();
    // The key now holds the int 1, and an int read as a string gives "".
    EXPECT_EQ(Prefs::getString("IranCat"), "");  // the fight scene will not pick it again
    // Clearing after a defeat must leave the 1 alone, since it is no longer the cat's name.
    OpponentKeys::clearPendingOpponent();
    EXPECT_EQ(Prefs::getInt("IranCat"), 1);

    Prefs::setString("EgyptCat", "EgyptCat");
    OpponentKeys::clearPendingOpponent();
    Prefs::setString("EgyptCat", "EgyptCat");  // met again in the mission mode
    OpponentKeys::defeatPendingOpponent();
    EXPECT_EQ(Prefs::getInt("EgyptCat"), 1);
}

}  // namespace
