#pragma once

// How much of a full bar one landed blow takes, by LevelCounter. Both sides' amounts are the
// single-precision value of 1/N; levels outside 3..17 deal nothing, so the first two career
// levels (and everything past the last) cannot be lost or won by blows.
class DamageTable {
public:
    // An opponent's strike landing on the player's fighter.
    static float toPlayer(int levelCounter);
    // A player's strike landing on the opponent.
    static float toOpponent(int levelCounter);
};
