#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// How the crowd runner was asked to run, from the command line.
struct CrowdOptions {
    std::string scene = "Town";
    std::optional<int> agents;
    double seconds = 60;
    std::optional<std::uint64_t> seed;
    double statsEvery = 0;  // 0: no statistics lines
    std::optional<std::filesystem::path> csv;
    std::optional<std::filesystem::path> plot;
    std::optional<std::filesystem::path> save;
    std::optional<std::filesystem::path> load;
    bool window = false;
    std::optional<std::filesystem::path> screenshot;
    int frames = 600;
    // The window's view at the start: colours by genotype instead of life state, a citizen
    // inspected (and followed), the camera's half height multiplied by `zoom`.
    bool genotypeColours = false;
    std::optional<int> inspect;
    float zoom = 1.0f;
};

// Runs the town headless (or in the game's window) and writes what was asked for. Returns the
// exit code: 0, 1 for a file that could not be written or read, 3 when a body left every mesh.
int runCrowd(const CrowdOptions& options);
