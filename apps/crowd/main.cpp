/*
 * Parses the command line into a CrowdOptions and hands it to runCrowd, whose result becomes the
 * exit code. Some options write straight into the struct; others go to locals first and are copied
 * after parsing only when given, so an option left out keeps the struct's own default.
 */
#include <CLI/CLI.hpp>

#include "crowd/CrowdRunner.h"

int main(int argc, char** argv) {
    CLI::App app{"whiskerfield-crowd: the town's citizens, headless or in a window"};
    CrowdOptions o;
    int agents = 0;
    std::uint64_t seed = 0;
    std::string csv, plot, save, load, shot;
    // CLI11 takes an empty string from a check as success and other text as the error message.
    app.add_option("--scene", o.scene, "Population scene to run")->check([](const std::string& s) {
        return s.empty() ? std::string("must not be empty") : std::string();
    });
    auto* agentsOpt = app.add_option("--agents", agents, "Adult citizens to create")
                          ->check(CLI::Range(0, 100000));
    app.add_option("--seconds", o.seconds, "Simulated seconds to run")
        ->check(CLI::Range(0.0, 30.0 * 24 * 3600));
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--stats-every", o.statsEvery,
                   "Print the statistics line every S simulated seconds")
        ->check(CLI::Range(0.0, 1e7));
    auto* csvOpt = app.add_option("--csv", csv, "Write the time series to this CSV file");
    auto* plotOpt = app.add_option("--plot", plot, "Write a PNG chart of the time series");
    auto* saveOpt = app.add_option("--save", save, "Write the population file at the end");
    auto* loadOpt = app.add_option("--load", load, "Read this population file at start-up")
                        ->check(CLI::ExistingFile);
    app.add_flag("--window", o.window, "Show the town in a window");
    auto* shotOpt = app.add_option("--screenshot", shot,
                                   "With --window: run --frames frames and write the last to PNG");
    app.add_option("--frames", o.frames, "Frames before the screenshot")
        ->check(CLI::PositiveNumber);
    std::string colours = "state";
    // The -1 is not passed on: the copy needs the option to be given, and its check refuses
    // negatives.
    int inspect = -1;
    app.add_option("--colours", colours, "In the window: colour citizens by life state or genotype")
        ->check(CLI::IsMember({"state", "genotype"}));
    auto* inspectOpt =
        app.add_option("--inspect", inspect, "In the window: inspect and follow this citizen")
            ->check(CLI::NonNegativeNumber);
    app.add_option("--zoom", o.zoom, "In the window: multiply the view's height by this")
        ->check(CLI::Range(0.05f, 4.0f));
    // The macro returns from main itself on a parse error or --help. The locals are filled here,
    // so the copies must come after it.
    CLI11_PARSE(app, argc, argv);
    o.genotypeColours = colours == "genotype";
    // An option pointer's target tests true when it was given, whatever its value, so --seed 0
    // still counts as a seed.
    if (*inspectOpt) o.inspect = inspect;
    if (*agentsOpt) o.agents = agents;
    if (*seedOpt) o.seed = seed;
    if (*csvOpt) o.csv = csv;
    if (*plotOpt) o.plot = plot;
    if (*saveOpt) o.save = save;
    if (*loadOpt) o.load = load;
    if (*shotOpt) {
        o.screenshot = shot;
        // A screenshot turns the window on even without --window.
        o.window = true;
    }
    return runCrowd(o);
}
