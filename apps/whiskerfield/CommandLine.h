#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "whiskerfield/Autoplay.h"
#include "whiskerfield/GameRunner.h"
#include "whiskerfield/WindowRunner.h"

// The game's own options (everything but `whiskerfield prefs ...`).
struct CommandLine {
    GameOptions game;
    std::optional<ScreenshotOptions> screenshot;
    std::optional<AutoplayOptions> autoplay;  // set by --autoplay, which runs headless

    // The longest headless run asked for: a day of game time.
    static constexpr double kMaxSeconds = 86400;

    // Parses argv[1..]; on --help or an error returns the exit code to end with (0 after help,
    // 2 after any bad option), having written the help or a one-line message.
    static std::optional<int> parse(const std::vector<std::string>& args, CommandLine& out,
                                    std::ostream& stdoutStream, std::ostream& stderrStream);
};
