/*
 * Holds the country table to its two orders, numbers from 1 and slots from 0, and to the string
 * keys its lookups match. The expected values are spelled out here, so renaming a key or moving a
 * row fails a test.
 */
#include <gtest/gtest.h>

#include "core/CountryTable.h"

namespace {

TEST(CountryTable, IndiaIsTheOneRowWhoseOwnershipAndMaterialDiffer) {
    const Country* india = CountryTable::findByNumber(2);
    ASSERT_NE(india, nullptr);
    EXPECT_EQ(india->rosterOperation, "Indian");
    EXPECT_EQ(india->ownershipKey, "India");
    EXPECT_EQ(india->skinMaterial, "Indian");
    EXPECT_EQ(india->opponentKey, "IndiaCat");
    EXPECT_EQ(india->slot, 3);
    EXPECT_EQ(india->placementOperation, "indiaRooster");
    // In every other row one string serves as both ownership key and skin material.
    for (const Country& c : CountryTable::byNumberOrder()) {
        if (c.number != 2) {
            EXPECT_EQ(c.ownershipKey, c.skinMaterial) << c.number;
        }
    }
}

TEST(CountryTable, SlotOrderDiffersFromRosterOrder) {
    // The position in this list is the slot: India is number 2 but sits at index 3.
    const std::string_view expected[] = {"Pakistan", "Australia", "UAE",   "India",  "Russian",
                                         "UK",       "USA",       "China", "Brazil", "Germany",
                                         "Egypt",    "France",    "Iran",  "Italy",  "SouthKorea"};
    auto slots = CountryTable::bySlotOrder();
    for (int i = 0; i < CountryTable::kCount; ++i) {
        // Stops the test before a null entry is dereferenced below.
        ASSERT_NE(slots[i], nullptr) << i;
        EXPECT_EQ(slots[i]->slot, i);
        EXPECT_EQ(slots[i]->ownershipKey, expected[i]) << "slot " << i;
    }
    auto numbers = CountryTable::byNumberOrder();
    for (int i = 0; i < CountryTable::kCount; ++i) EXPECT_EQ(numbers[i].number, i + 1);
}

TEST(CountryTable, EveryLookupFindsItsOwnRow) {
    // Addresses are compared, so a lookup must return the table's own row, not a copy, and `c`
    // must stay a reference. Two rows sharing a key would fail too, as one lookup cannot return
    // both.
    for (const Country& c : CountryTable::byNumberOrder()) {
        EXPECT_EQ(CountryTable::findByNumber(c.number), &c);
        EXPECT_EQ(CountryTable::findBySlot(c.slot), &c);
        EXPECT_EQ(CountryTable::findByOwnershipKey(c.ownershipKey), &c);
        EXPECT_EQ(CountryTable::findByOpponentKey(c.opponentKey), &c);
    }
}

TEST(CountryTable, MissesReadAsNull) {
    // Just outside each range: numbers run 1 to 15, slots 0 to 14, so 0 misses only as a number.
    for (int n : {0, 16, -1}) EXPECT_EQ(CountryTable::findByNumber(n), nullptr) << n;
    for (int s : {-1, 15}) EXPECT_EQ(CountryTable::findBySlot(s), nullptr) << s;
    // Store keys are case-sensitive, and the two key columns are not interchangeable.
    for (const char* k : {"india", "Indian", "PakCat", ""}) {
        EXPECT_EQ(CountryTable::findByOwnershipKey(k), nullptr) << k;
    }
    for (const char* k : {"pakcat", "AusCat", "Pakistan", ""}) {
        EXPECT_EQ(CountryTable::findByOpponentKey(k), nullptr) << k;
    }
}

}  // namespace
