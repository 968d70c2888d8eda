#pragma once

// How much of a full bar one landed blow takes, by LevelCounter. Both sides' amounts are the
// single-precision value of 1/N; a level below 3 fights as level 3 and one above 17 as level 17,
// so every fight the game can reach can be won and lost.
class DamageTable {
public:
    // An opponent's strike landing on the player's fighter.
    static float toPlayer(int levelCounter);
    // A player's strike landing on the opponent.
    static float toOpponent(int levelCounter);
};
