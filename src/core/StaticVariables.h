#pragma once

// Process-wide values shared by the screens. Never saved: each starts at its initial value when
// the process starts and keeps whatever the last screen left in it.
class StaticVariables {
public:
    // Level being played; the main menu copies it from the store.
    static int LevelCounter;
    // True while the fight-only mode (entered through level selection) is active.
    static bool islevellocked;
    // Roster number (1 to 15) of the chosen fighter; 0 keeps the fighter's own skin.
    static int selectedRooster;
    // Roster guidance stage: 0 nothing chosen, 1 a fighter chosen, 2 the shop opened.
    static int soldierscount;
    // Set when the player's strike touches the opponent; the opponent consumes it.
    static bool enemy1attack;
    static bool soundsEnabled;

    // Clears the roster guidance and a pending strike only; the level and mode survive it.
    static void reset();
};
