#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace wf {
class Engine;
}

// How the game was asked to run, from the command line.
struct GameOptions {
    bool headless = false;
    std::string scene;  // empty: the boot scene (build index 0)
    float seconds = 10.0f;
    std::optional<std::uint64_t> seed;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> inputFile;
    // In the window: write what the player does as scripted input (see WindowRunner.h).
    std::optional<std::filesystem::path> recordFile;
    // For a tool that runs on the game's window: more services for the engine, added after the
    // game's own and before the first scene loads.
    std::function<void(wf::Engine&)> addSystems;
};

// Runs the game headless: opens the store, loads the scene, runs frames for the given seconds
// with scripted input and prints every engine log line to standard output. Returns the exit code.
int runHeadless(const GameOptions& options);
