#pragma once
#include <array>
#include <span>
#include <string_view>

// One country: a fighter the player can own and a cat the player can meet as opponent.
struct Country {
    int number;                           // roster order and the value of selectedRooster
    std::string_view rosterOperation;     // roster button operation
    std::string_view ownershipKey;        // store key, int 1 when owned
    std::string_view skinMaterial;        // material put on the fighter's skinned mesh
    std::string_view opponentKey;         // store key of the opponent's life cycle
    int slot;                             // 0-based index of opponent arrays and placement spots
    std::string_view placementOperation;  // fight scene operation that places this opponent
    std::string_view displayName;         // what players read: labels, bars and buttons
};

// The fifteen countries every screen shares. Roster number and opponent slot are different
// orders, so both are offered.
class CountryTable {
public:
    static constexpr int kCount = 15;

    // Rows by roster number (1 first).
    static std::span<const Country, kCount> byNumberOrder();
    // Rows by opponent slot (0 first).
    static std::span<const Country* const, kCount> bySlotOrder();

    // nullptr when nothing matches; keys compare case-sensitively, as store keys do.
    static const Country* findByNumber(int number);
    static const Country* findBySlot(int slot);
    static const Country* findByOwnershipKey(std::string_view key);
    static const Country* findByOpponentKey(std::string_view key);
};
