/*
 * Answers questions about a mission by its number from fixed switches and tables, without keeping
 * any changing state. To set a mission up, a caller combines its start point, text and time limit
 * with the lists of markers and parts that already stand, and asks stage() what can be built next.
 * Numbers outside the known missions give empty results or a fallback place, so callers need not
 * check them first.
 */
#include "farm/MissionTable.h"

#include <array>
#include <vector>

namespace {

constexpr std::string_view kFightObjective =
    "Choose the cat if available and fight to earn and build your own farm";
constexpr std::string_view kLastObjective =
    "Go to the red indicator and your farm is now developed";
constexpr std::string_view kDealer = "Now you have the coins buy a Pickup and cat from the dealer";

bool inRange(int mission) {
    return mission >= 1 && mission <= MissionTable::kMissions;
}

// Mission 4 has its own build; every later stage is one delayed step that shows one part.
constexpr std::array<MissionTable::Stage, 11> kStages{{
    {5, true, 0, 3, "Constructions3", 0},
    {6, true, 1, 3, "Constructions4", 1},
    {7, true, -1, 3, "Constructions5", 9},
    {8, true, 2, 3, "Constructions6", 2},
    {9, true, -1, 3, "Constructions7", 10},
    {10, true, 3, 3, "Constructions8", 3},
    {11, true, -1, 3, "Constructions9", 11},
    {12, true, 4, 3, "Constructions10", 4},
    {14, true, 5, 3, "Constructions11", 5},
    {16, true, 6, 3, "Constructions12", 6},
    {17, true, 7, 3, "Constructions13", 7},
}};

// The markers and farm parts to show when a mission begins, as indexes into the scene controller's
// two lists.
struct Restore {
    std::vector<int> markers;
    std::vector<int> parts;
};

// Index 0 is mission 1; missions 1 to 4 restore nothing.
const std::array<Restore, MissionTable::kMissions>& restores() {
    // Built once on first use and kept until the program ends, so spans into its vectors stay
    // valid for the callers. For mission 5, index 4 gives marker 0 and the four parts of mission
    // 4's build.
    static const std::array<Restore, MissionTable::kMissions> table{{
        {},
        {},
        {},
        {},
        {{0}, {8, 12, 13, 14}},
        {{1}, {0, 8, 12, 13, 14}},
        {{}, {0, 1, 8, 12, 13, 14}},
        {{2}, {0, 1, 8, 9, 12, 13, 14}},
        {{}, {0, 1, 2, 8, 9, 12, 13, 14}},
        {{3}, {0, 1, 2, 8, 9, 10, 12, 13, 14}},
        {{}, {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14}},
        {{4}, {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14}},
        {{}, {0, 1, 2, 3, 4, 8, 12, 13, 14}},
        {{5}, {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14}},
        {{}, {0, 1, 2, 3, 4, 5, 8, 12, 13, 14}},
        {{6}, {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14}},
        {{7}, {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14}},
        {{}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14}},
    }};
    return table;
}

}  // namespace

MissionTable::Start MissionTable::start(int mission) {
    switch (mission) {
        case 1:
            return {StartList::Position1, 0};
        case 2:
            return {StartList::Position1, 1};
        case 3:
        case 13:
        case 15:
        case 16:
            // The 0 is not used: placeOn() draws its own index for this list.
            return {StartList::RandomPositions, 0};
        case 4:
            return {StartList::Positions2, 8};
        case 5:
            return {StartList::Positions2, 0};
        case 6:
            return {StartList::Positions2, 1};
        case 7:
        case 9:
        case 11:
        case 18:
            return {StartList::Positions2, 7};
        case 8:
            return {StartList::Positions2, 2};
        case 10:
            return {StartList::Positions2, 3};
        case 12:
            return {StartList::Positions2, 4};
        case 14:
            return {StartList::Positions2, 5};
        default:
            return {};  // 17 (and anything unknown) keeps the scene's own placement
    }
}

// Differs from start() for most missions after the second: mission 5 begins at Positions2 item 0
// but respawns at a random point.
MissionTable::Start MissionTable::respawn(int mission) {
    if (mission == 1) return {StartList::Position1, 0};
    if (mission == 2) return {StartList::Position1, 1};
    return {StartList::RandomPositions, 0};
}

std::string_view MissionTable::objectiveText(int mission) {
    // Empty tells the caller to leave the text on screen alone.
    if (!inRange(mission)) return {};
    if (mission == 1) return "Go  and collect coins";
    if (mission == 2) return kDealer;
    if (mission == 18) return kLastObjective;
    return kFightObjective;
}

std::string_view MissionTable::helpText(int mission) {
    if (!inRange(mission)) return {};
    if (mission == 1) return "Go collect coins";
    if (mission == 2) return kDealer;
    if (mission == 3) return "Choose the opponent cat and fight to earn and build your own farm";
    // The tests run in ascending order, so this one covers missions 4 to 13 and the next one 14 to
    // 17; only 18 reaches the end.
    if (mission <= 13)
        return "Choose the opponent cat if you go fast then drive the car and fight to earn and "
               "build your own farm";
    if (mission <= 17)
        return "Choose the opponent cat if you go fast then drive the car and fighet to earn and "
               "build your own farm";
    return kLastObjective;
}

std::optional<float> MissionTable::timeLimit(int mission) {
    // No value rather than 0, which update() would take for a clock that has run out.
    if (!inRange(mission)) return std::nullopt;
    if (mission == 1) return 240.0f;
    if (mission == 2) return 840.0f;
    // Covers missions 3 to 15; 16 to 18 get 300 seconds.
    if (mission <= 15) return 250.0f;
    return 300.0f;
}

// Searches by mission number because the array has gaps, such as 4 and 13, so a position does not
// give the mission. The pointer refers to the constant table and stays valid.
const MissionTable::Stage* MissionTable::stage(int mission) {
    for (const Stage& s : kStages)
        if (s.mission == mission) return &s;
    return nullptr;
}

bool MissionTable::opensBuildDialogue(int mission) {
    // Mission 17 offers the last stage (part 7, whose site marker 7 it shows); mission 18 has
    // nothing left to build, so it opens the objective panel like the other stage-less missions.
    return mission == 4 || stage(mission) != nullptr;
}

std::span<const int> MissionTable::restoredMarkers(int mission) {
    if (!inRange(mission)) return {};
    // The range check above keeps mission - 1 within the array; mission 7, for one, has an empty
    // marker list.
    return restores()[static_cast<size_t>(mission - 1)].markers;
}

std::span<const int> MissionTable::restoredParts(int mission) {
    if (!inRange(mission)) return {};
    return restores()[static_cast<size_t>(mission - 1)].parts;
}
