/*
 * Holds the country rows in number order as a compile-time table, with a second array of pointers
 * into it sorted by slot. Number and slot lookups index those arrays directly, while the key
 * lookups scan the rows. Everything handed out points into these constants, so it stays valid for
 * the whole process.
 */
#include "core/CountryTable.h"

namespace {

// India is the one row whose ownership key and material differ ("India" / "Indian").
constexpr std::array<Country, CountryTable::kCount> kRows{{
    {1, "Pakistan", "Pakistan", "Pakistan", "PakCat", 0, "pakistanRooster", "Pakistan"},
    {2, "Indian", "India", "Indian", "IndiaCat", 3, "indiaRooster", "India"},
    {3, "USA", "USA", "USA", "USACat", 6, "USACat", "USA"},
    {4, "UAE", "UAE", "UAE", "UAECat", 2, "UAECat", "UAE"},
    {5, "UK", "UK", "UK", "UKCat", 5, "UKCat", "UK"},
    {6, "Australia", "Australia", "Australia", "Auscat", 1, "australiaRooster", "Australia"},
    {7, "China", "China", "China", "ChinaCat", 7, "ChinaCat", "China"},
    {8, "Brazil", "Brazil", "Brazil", "BrazilCat", 8, "BrazilCat", "Brazil"},
    {9, "Germany", "Germany", "Germany", "GermanyCat", 9, "GermanyCat", "Germany"},
    {10, "Iran", "Iran", "Iran", "IranCat", 12, "IranCat", "Iran"},
    {11, "SouthKorea", "SouthKorea", "SouthKorea", "SouthKoreaCat", 14, "southkoriaRooster",
     "S. Korea"},
    {12, "Egypt", "Egypt", "Egypt", "EgyptCat", 10, "EgyptCat", "Egypt"},
    {13, "France", "France", "France", "FranceCat", 11, "FranceCat", "France"},
    {14, "Italy", "Italy", "Italy", "ItalyCat", 13, "ItalyCat", "Italy"},
    {15, "Russian", "Russian", "Russian", "RussianCat", 4, "rusianRooster", "Russia"},
}};

// Inverts the slot column: India, in row index 1 with slot 3, lands at order[3]. The slots must be
// 0 to 14, each used once; a repeated slot would leave a null entry that loops over bySlotOrder
// would dereference.
constexpr std::array<const Country*, CountryTable::kCount> makeSlotOrder() {
    std::array<const Country*, CountryTable::kCount> order{};
    for (const Country& c : kRows) order[static_cast<std::size_t>(c.slot)] = &c;
    return order;
}

// Evaluated at compile time, so a slot outside the array fails the build.
constexpr std::array<const Country*, CountryTable::kCount> kSlotOrder = makeSlotOrder();

// Returns the first row that matches, as a pointer into kRows rather than to a copy.
template <typename Pred>
const Country* findRow(Pred pred) {
    for (const Country& c : kRows) {
        if (pred(c)) return &c;
    }
    return nullptr;
}

}  // namespace

std::span<const Country, CountryTable::kCount> CountryTable::byNumberOrder() {
    return kRows;
}

std::span<const Country* const, CountryTable::kCount> CountryTable::bySlotOrder() {
    return kSlotOrder;
}

// Relies on row n-1 holding number n, so a new row must go in at its number's place. 0, the value
// for no chosen fighter, gives nullptr.
const Country* CountryTable::findByNumber(int number) {
    return number >= 1 && number <= kCount ? &kRows[static_cast<std::size_t>(number - 1)] : nullptr;
}

const Country* CountryTable::findBySlot(int slot) {
    return slot >= 0 && slot < kCount ? kSlotOrder[static_cast<std::size_t>(slot)] : nullptr;
}

// Takes the ownership key, not the material: "India" finds row 2, "Indian" finds nothing.
const Country* CountryTable::findByOwnershipKey(std::string_view key) {
    return findRow([key](const Country& c) { return c.ownershipKey == key; });
}

const Country* CountryTable::findByOpponentKey(std::string_view key) {
    return findRow([key](const Country& c) { return c.opponentKey == key; });
}
