#pragma once
#include <optional>

// Which achievement text the results screen shows after a win at a level. Only some levels
// have one; the entries index the scene's list of achievement texts.
class AchievementTable {
public:
    static constexpr int kEntries = 12;
    // The entry for `levelCounter`, or nothing for levels without an achievement.
    static std::optional<int> entryFor(int levelCounter);
};
