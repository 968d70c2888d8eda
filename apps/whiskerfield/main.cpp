#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "whiskerfield/GameRunner.h"
#include "whiskerfield/PrefsCommand.h"
#include "whiskerfield/WindowRunner.h"

int main(int argc, char** argv) {
    // `whiskerfield prefs ...` is the store tool; everything else runs the game.
    if (argc > 1 && std::string(argv[1]) == "prefs") {
        std::vector<std::string> args(argv + 2, argv + argc);
        return runPrefsCommand(args);
    }

    CLI::App app{"Whiskerfield: cat fights, a farm of missions and a crowd of citizens"};
    GameOptions options;
    std::string dataDir, inputFile;
    std::uint64_t seed = 0;
    app.add_flag("--headless", options.headless, "Run without a window, printing the log");
    app.add_option("--scene", options.scene, "Start in this scene instead of the boot scene");
    app.add_option("--seconds", options.seconds, "Headless: how many seconds to run")
        ->check(CLI::PositiveNumber);
    auto* seedOpt = app.add_option("--seed", seed, "Seed the random source (repeatable runs)");
    auto* dataOpt = app.add_option("--data-dir", dataDir, "Folder that holds the progress store");
    auto* inputOpt =
        app.add_option("--input", inputFile, "Scripted input file")->check(CLI::ExistingFile);
    ScreenshotOptions shot;
    auto* shotOpt = app.add_option("--screenshot", shot.file,
                                   "Run some frames in a window (offscreen without a display) "
                                   "and write the last one to this PNG file");
    app.add_option("--frames", shot.frames, "Screenshot: how many frames to run first")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    if (*seedOpt) options.seed = seed;
    if (*dataOpt) options.dataDir = dataDir;
    if (*inputOpt) options.inputFile = inputFile;

    if (*shotOpt) return runScreenshot(options, shot);
    if (!options.headless) return runWindowed(options);
    return runHeadless(options);
}
