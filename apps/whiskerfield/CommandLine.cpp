/*
 * Turns the game's arguments into a filled CommandLine, or into an exit code that ends the
 * program. Small check functions vet the raw text of an option while CLI11 parses, each returning
 * an empty string to accept it or the message to show. Most values land in local variables first
 * and are copied or converted into the result once the whole parse has succeeded, so the
 * conversions at the end rely on the checks having passed.
 */
#include "whiskerfield/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// Plain decimal digits only: no sign, no exponent, nothing after, at most 2^64 - 1. CLI11 alone
// takes "-1" and "1e23" as some seed.
std::string checkSeed(const std::string& text) {
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Tested before the conversion result, so that a failure reported further down can only mean
    // overflow: "12x" gets the first message, "18446744073709551616" the second.
    bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) return "must be a whole number from 0 to 18446744073709551615";
    if (ec != std::errc() || end != text.data() + text.size()) {
        return "is above 18446744073709551615";
    }
    return {};
}

// A finite number of seconds in (0, a day]; the message never echoes a huge number back.
std::string checkSeconds(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // strtod also accepts "nan" and "inf", and turns "1e999" into infinity, so a full match of the
    // text is not enough without isfinite.
    if (text.empty() || end != begin + text.size() || !std::isfinite(value)) {
        return "must be a number of seconds";
    }
    if (value <= 0 || value > CommandLine::kMaxSeconds) {
        return "must be more than 0 and at most 86400 (a day)";
    }
    return {};
}

std::string checkMode(const std::string& text) {
    // The parsed mode is thrown away here; parse() reads the same text again once all options are
    // accepted.
    AutoplayOptions::Mode mode;
    return parseAutoplayMode(text, mode) ? std::string() : "must be career or fightonly";
}

// Minutes of autoplay: finite, in (0, a day].
std::string checkMinutes(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (text.empty() || end != begin + text.size() || !std::isfinite(value) || value <= 0 ||
        value > 1440)
        return "must be a number of minutes more than 0 and at most 1440 (a day)";
    return {};
}

std::string checkNotEmpty(const std::string& text) {
    return text.empty() ? "must not be empty" : std::string();
}

std::string checkFrames(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign, so "-3" is turned down by the range test, while "+3" and
    // "3x" already fail as numbers.
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 100000) {
        return "must be a whole number from 1 to 100000";
    }
    return {};
}

// Wraps a check for CLI11, which takes an empty return as a pass and other text as the error; the
// name is what the help shows for the value.
CLI::Validator validator(std::string (*check)(const std::string&), const char* name) {
    return CLI::Validator(check, "", name);
}

}  // namespace

std::optional<int> CommandLine::parse(const std::vector<std::string>& args, CommandLine& out,
                                      std::ostream& stdoutStream, std::ostream& stderrStream) {
    CLI::App app{"Whiskerfield: cat fights, a farm of missions and a crowd of citizens"};
    app.name("whiskerfield");
    GameOptions& options = out.game;
    std::string dataDir, inputFile, seedText;
    // Starts from the default in GameOptions, so leaving out --seconds keeps it; the final copy
    // into the options is therefore unconditional.
    double seconds = options.seconds;
    app.add_flag("--headless", options.headless, "Run without a window, printing the log");
    app.add_option("--scene", options.scene, "Start in this scene instead of the boot scene")
        ->check(validator(checkNotEmpty, "SCENE"));
    app.add_option("--seconds", seconds, "Headless: how many seconds to run (at most a day)")
        ->check(validator(checkSeconds, "SECONDS"));
    auto* seedOpt = app.add_option("--seed", seedText, "Seed the random source (repeatable runs)")
                        ->check(validator(checkSeed, "0..2^64-1"));
    auto* dataOpt = app.add_option("--data-dir", dataDir, "Folder that holds the progress store")
                        ->check(validator(checkNotEmpty, "DIR"));
    auto* inputOpt =
        app.add_option("--input", inputFile, "Scripted input file")->check(CLI::ExistingFile);
    // Collects both --screenshot and --frames, but reaches the caller only when --screenshot was
    // given.
    ScreenshotOptions shot;
    auto* shotOpt = app.add_option("--screenshot", shot.file,
                                   "Run some frames in a window (offscreen without a display) "
                                   "and write the last one to this PNG file")
                        ->check(validator(checkNotEmpty, "FILE"));
    std::string recordFile;
    auto* recordOpt = app.add_option("--record", recordFile,
                                     "In the window: write what the player does to this file as "
                                     "scripted input, for --headless --input")
                          ->check(validator(checkNotEmpty, "FILE"));
    std::string modeText;
    double minutes = AutoplayOptions{}.minutes;
    auto* autoOpt = app.add_option("--autoplay", modeText,
                                   "Play the whole game headless from the boot scene: career or "
                                   "fightonly")
                        ->check(validator(checkMode, "MODE"));
    auto* minutesOpt =
        app.add_option("--minutes", minutes, "Autoplay: how many minutes of game time")
            ->check(validator(checkMinutes, "MINUTES"));
    // --minutes without --autoplay is an error, and a recording cannot be combined with a
    // headless, scripted, autoplay or screenshot run. Either breach surfaces as a ParseError
    // below.
    minutesOpt->needs(autoOpt);
    recordOpt->excludes("--headless")->excludes(inputOpt)->excludes(autoOpt)->excludes(shotOpt);
    app.add_option("--frames", shot.frames, "Screenshot: how many frames to run first")
        ->check(validator(checkFrames, "FRAMES"));

    // CLI11's vector overload takes words from the back, so it needs them reversed: {"--seed",
    // "7"} must go in as {"7", "--seed"}.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // CLI11 has a code per kind of mistake; callers see 2 for any bad usage, as with prefs.
        return app.exit(e, stdoutStream, stderrStream) == 0 ? 0 : 2;
    }
    options.seconds = static_cast<float>(seconds);
    // An option pointer tests true when the option was given, so an absent seed stays unset rather
    // than becoming 0. checkSeed has already ruled out signs, stray characters and overflow.
    if (*seedOpt) options.seed = std::strtoull(seedText.c_str(), nullptr, 10);
    if (*dataOpt) options.dataDir = dataDir;
    if (*inputOpt) options.inputFile = inputFile;
    if (*shotOpt) out.screenshot = shot;
    if (*recordOpt) options.recordFile = recordFile;
    if (*autoOpt) {
        AutoplayOptions a;
        parseAutoplayMode(modeText, a.mode);
        a.minutes = minutes;
        out.autoplay = a;
        // Autoplay implies a headless run even when --headless was not typed.
        options.headless = true;
    }
    return std::nullopt;
}
