#pragma once
#include <ostream>
#include <string>

#include "whiskerfield/GameRunner.h"

// A player for the whole game without a window: from the boot scene through the menu and every
// scene it leads to, with a simple policy per scene (press through dialogues, walk to what the
// farm's arrow points at, drive there, spin the wheel, strike a cat that comes within reach,
// take the next mission or level). Writes one line per scene change and a summary to `out`; the
// same seed gives the same lines.
struct AutoplayOptions {
    enum class Mode { Career, FightOnly };
    Mode mode = Mode::Career;
    double minutes = 10;  // of game time (frames of 1/60 s)
};

// Parses "career" or "fightonly"; false for anything else.
bool parseAutoplayMode(const std::string& text, AutoplayOptions::Mode& mode);

int runAutoplay(const GameOptions& game, const AutoplayOptions& autoplay, std::ostream& out);
