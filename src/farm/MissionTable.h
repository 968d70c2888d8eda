#pragma once
#include <optional>
#include <span>
#include <string_view>

// What each of the eighteen farm missions sets up: where the player starts, the texts, the time
// limit, and which farm stage it builds or restores. Missions are numbered 1 to 18 as
// LevelCounter holds them; anything else has no entry.
class MissionTable {
public:
    static constexpr int kMissions = 18;

    // Which list of start points the player is put on.
    enum class StartList { None, Position1, Positions2, RandomPositions };
    struct Start {
        StartList list = StartList::None;
        int item = 0;  // for Position1 and Positions2
    };
    static Start start(int mission);
    // Where Respawn puts the player back.
    static Start respawn(int mission);

    // Empty for a mission outside 1..18.
    static std::string_view objectiveText(int mission);
    static std::string_view helpText(int mission);
    // Seconds; none outside 1..18 (the previous limit stays).
    static std::optional<float> timeLimit(int mission);

    // A farm stage: what the build shows at once and what its delayed step shows later.
    struct Stage {
        int mission;
        bool commonOpening;  // the crow and the start-of-construction decorations
        int hiddenMarker;    // -1 for none
        float delay;         // seconds after the press
        const char* step;    // the delayed operation's name
        int part;            // the part the delayed step shows
    };
    // Null on a mission without a stage (mission 4 is built by its own three steps).
    static const Stage* stage(int mission);
    // Whether the scene start opens the build dialogue instead of the objective panel.
    static bool opensBuildDialogue(int mission);

    // What the scene start shows of the farm built on earlier missions.
    static std::span<const int> restoredMarkers(int mission);
    static std::span<const int> restoredParts(int mission);
};
