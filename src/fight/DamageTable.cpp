#include "fight/DamageTable.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr int kFirstLevel = 3;
// Divisors for levels 3..17. The opponent's column is the larger one from level 5 on: the player
// has to land more blows than it can take.
constexpr std::array<int, 15> kPlayerDivisors{8,  13, 18, 23, 27, 33, 37, 45,
                                              55, 65, 70, 75, 85, 85, 95};
constexpr std::array<int, 15> kOpponentDivisors{10, 15, 35, 45,  45,  50,  70, 70,
                                                90, 90, 95, 100, 110, 120, 130};

// A level outside the table fights as the nearer end of it: mission 18 repeats with a fight, and
// a fight that deals nothing could never end.
float lookup(const std::array<int, 15>& divisors, int level) {
    int last = static_cast<int>(divisors.size()) - 1;
    int i = std::clamp(level - kFirstLevel, 0, last);
    return 1.0f / static_cast<float>(divisors[static_cast<std::size_t>(i)]);
}

}  // namespace

float DamageTable::toPlayer(int levelCounter) {
    return lookup(kPlayerDivisors, levelCounter);
}

float DamageTable::toOpponent(int levelCounter) {
    return lookup(kOpponentDivisors, levelCounter);
}
