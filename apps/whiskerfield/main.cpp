/*
 * Turns the command line into one run mode and returns that mode's result as the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "whiskerfield/Autoplay.h"
#include "whiskerfield/CommandLine.h"
#include "whiskerfield/GameRunner.h"
#include "whiskerfield/PrefsCommand.h"
#include "whiskerfield/WindowRunner.h"

int main(int argc, char** argv) {
    // `whiskerfield prefs ...` is the store tool; everything else runs the game.
    if (argc > 1 && std::string(argv[1]) == "prefs") {
        std::vector<std::string> args(argv + 2, argv + argc);
        return runPrefsCommand(args);
    }

    CommandLine line;
    std::vector<std::string> args(argv + 1, argv + argc);
    // Tests whether a code is present, not its value, so a returned 0 also ends the program here.
    if (auto code = CommandLine::parse(args, line, std::cout, std::cerr)) return *code;

    // Order sets precedence: autoplay wins over a screenshot, and `headless` is only consulted
    // here when neither was asked for.
    if (line.autoplay) return runAutoplay(line.game, *line.autoplay, std::cout);
    if (line.screenshot) return runScreenshot(line.game, *line.screenshot);
    if (!line.game.headless) return runWindowed(line.game);
    return runHeadless(line.game);
}
