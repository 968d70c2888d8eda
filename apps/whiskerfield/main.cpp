#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "whiskerfield/GameRunner.h"
#include "whiskerfield/PrefsCommand.h"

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
    auto* inputOpt = app.add_option("--input", inputFile, "Headless: scripted input file")
                         ->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);
    if (*seedOpt) options.seed = seed;
    if (*dataOpt) options.dataDir = dataDir;
    if (*inputOpt) options.inputFile = inputFile;

    if (!options.headless) {
        std::fprintf(stderr, "This build has no window yet; running headless.\n");
    }
    return runHeadless(options);
}
