/*
 * Feeds argument lists to CommandLine::parse without starting a game and checks the exit code, the
 * error text and the options filled in. A bad value must give code 2 and a message that says what
 * was expected. A good line must give no code at all, which tells the caller to go on and run with
 * the options.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "whiskerfield/CommandLine.h"

namespace {

// What one parse left behind. An empty code means the line was accepted, so tests check it before
// they look at the options in line.
struct Parsed {
    std::optional<int> code;
    CommandLine line;
    std::string err;
};

Parsed parse(std::vector<std::string> args) {
    Parsed p;
    std::ostringstream out, err;
    p.code = CommandLine::parse(args, p.line, out, err);
    p.err = err.str();
    return p;
}

TEST(CommandLine, RefusesWhatWouldRunWrongWithAShortMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* errPart;
    };
    // The limits are tried just outside their ends: 18446744073709551616 is 2^64, one more than a
    // 64-bit seed holds, and 1441 is one minute over a day. 1e400 is too large for a double and is
    // refused as not a number, while 1e9 is a number and gets the message about the limit.
    const Case cases[] = {
        {{"--seconds", "nan"}, "must be a number of seconds"},
        {{"--seconds", "inf"}, "must be a number of seconds"},
        {{"--seconds", "1e9"}, "at most 86400"},
        {{"--seconds", "1e400"}, "must be a number of seconds"},
        {{"--seconds", "0"}, "more than 0"},
        {{"--seconds", "-3"}, "more than 0"},
        {{"--seconds", "2s"}, "must be a number of seconds"},
        {{"--seed", "-1"}, "whole number"},
        {{"--seed", "18446744073709551616"}, "above 18446744073709551615"},
        {{"--seed", "1e23"}, "whole number"},
        {{"--seed", "+5"}, "whole number"},
        {{"--seed", ""}, "whole number"},
        {{"--data-dir", ""}, "must not be empty"},
        {{"--scene", ""}, "must not be empty"},
        {{"--frames", "0"}, "from 1 to 100000"},
        {{"--input", "/no/such/script.txt"}, "/no/such/script.txt"},
        {{"--bogus"}, "--bogus"},
        {{"--autoplay", "farm"}, "career or fightonly"},
        {{"--autoplay", "career", "--minutes", "nan"}, "a number of minutes"},
        {{"--autoplay", "career", "--minutes", "1441"}, "at most 1440"},
        {{"--minutes", "5"}, "--autoplay"},
        {{"--record", "x.txt", "--headless"}, "--headless"},
        {{"--record", ""}, "must not be empty"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(p.code, 2) << shown;
        EXPECT_NE(p.err.find(c.errPart), std::string::npos) << shown << ": " << p.err;
        // A rejected 309-digit value must not come back as 309 digits.
        EXPECT_LT(p.err.size(), 400u) << shown << ": " << p.err;
    }
}

TEST(CommandLine, TakesTheValuesItChecks) {
    // Both upper limits are themselves allowed. The seed is 2^64 - 1, which a double cannot hold
    // exactly, so it comes through whole only if it is read as an integer.
    Parsed p = parse({"--headless", "--seconds", "86400", "--seed", "18446744073709551615",
                      "--data-dir", "/tmp/x", "--scene", "MainMenu"});
    ASSERT_EQ(p.code, std::nullopt) << p.err;
    EXPECT_TRUE(p.line.game.headless);
    EXPECT_EQ(p.line.game.seconds, 86400.0f);
    EXPECT_EQ(p.line.game.seed, 18446744073709551615ull);
    EXPECT_EQ(p.line.game.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_EQ(p.line.game.scene, "MainMenu");
    EXPECT_FALSE(p.line.screenshot);

    // 0 is a valid seed although 0 seconds is refused. Values such as 0.5 and 2.5 are exact in
    // binary, so they can be compared with EXPECT_EQ.
    Parsed small = parse({"--seconds", "0.5", "--seed", "0"});
    ASSERT_EQ(small.code, std::nullopt) << small.err;
    EXPECT_EQ(small.line.game.seconds, 0.5f);
    EXPECT_EQ(small.line.game.seed, 0u);
    EXPECT_FALSE(small.line.autoplay);

    Parsed autoplay = parse({"--autoplay", "fightonly", "--minutes", "2.5"});
    ASSERT_EQ(autoplay.code, std::nullopt) << autoplay.err;
    ASSERT_TRUE(autoplay.line.autoplay);
    EXPECT_EQ(autoplay.line.autoplay->mode, AutoplayOptions::Mode::FightOnly);
    EXPECT_EQ(autoplay.line.autoplay->minutes, 2.5);
    EXPECT_TRUE(autoplay.line.game.headless) << "autoplay runs without a window";
}

}  // namespace
