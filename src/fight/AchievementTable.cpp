#include "fight/AchievementTable.h"

#include <array>
#include <utility>

std::optional<int> AchievementTable::entryFor(int levelCounter) {
    // Level 12, 14 and 17 on have none, nor do the first two levels.
    static constexpr std::array<std::pair<int, int>, kEntries> kTable{{
        {3, 8},
        {4, 0},
        {5, 1},
        {6, 9},
        {7, 2},
        {8, 10},
        {9, 3},
        {10, 11},
        {11, 4},
        {13, 5},
        {15, 6},
        {16, 7},
    }};
    for (auto [level, entry] : kTable)
        if (level == levelCounter) return entry;
    return std::nullopt;
}
