// The test programs' own support: the process guard every test runs in, and the log matchers.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "support/LogMatchers.h"
#include "support/ProcessGuard.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using wf::Log;
using wf::LogCapture;
using wf::LogLevel;
using wf::Random;
using wf::test::HasLine;
using wf::test::ProcessGuard;

// The guard tests spell out this starting value in what they expect ("4 -> 9", "4 -> 11", and 4
// again after the restore), so changing it means changing those too.
int gSetting = 4;
// Namespace-scope initialisers run before main, so the variable is already watched when the first
// guard is built. The bool only gives the call a place to run, and nothing reads it.
[[maybe_unused]] const bool gWatched = ProcessGuard::watchVariable("gSetting", gSetting);

TEST(ProcessGuard, NamesWhatChangedAndPutsItBack) {
    ProcessGuard guard;
    // Read right after the guard is built and before any draw, so it equals the state the guard
    // began with.
    const std::string sequence = Random::state();
    EXPECT_THAT(guard.changed(), testing::IsEmpty());
    gSetting = 9;
    auto engine = std::make_unique<wf::Engine>();
    int sink = Log::addSink([](const wf::LogLine&) {});
    // Moves the sequence on; without a draw the comparison after the restore would hold trivially.
    Random::value();
    auto changed = guard.changed();
    EXPECT_THAT(changed, testing::Contains("gSetting: 4 -> 9"));
    EXPECT_THAT(changed, testing::Contains(StartsWith("Log sinks: ")));
    EXPECT_THAT(changed, testing::Contains(StartsWith("current Engine: none -> the engine at ")));
    EXPECT_THAT(changed, Not(testing::Contains(HasSubstr("Random"))))
        << "drawing numbers is what the game does: never blamed";
    // The engine is destroyed by its owner before the restore, so the empty report at the end says
    // nothing about how restore treats a live engine.
    engine.reset();
    guard.restore();
    EXPECT_EQ(gSetting, 4);
    EXPECT_THAT(Log::sinkIds(), Not(testing::Contains(sink))) << "a sink left behind is removed";
    EXPECT_EQ(Random::state(), sequence) << "the sequence is back where the guard began";
    EXPECT_THAT(guard.changed(), testing::IsEmpty());
}

// Runs only when the test below asks for it: it leaves a value changed.
TEST(ProcessGuard, DISABLED_LeavesASettingChanged) {
    gSetting = 11;
}

// The outcome wanted here is a failed test, which would fail this run too, so it happens in a
// child process whose exit status and output are examined instead.
TEST(ProcessGuard, EveryTestFailsThatLeavesAValueChanged) {
    // The test program again, running only the test above.
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() +
                                " --gtest_also_run_disabled_tests"
                                " --gtest_filter=ProcessGuard.DISABLED_LeavesASettingChanged 2>&1";
    // A stream from popen has to be closed with pclose, not fclose, hence the custom deleter.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    std::array<char, 512> chunk{};
    // Ends when fread returns 0. The chunk is not null-terminated, so exactly n characters are
    // appended.
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe.get()))
        output.append(chunk.data(), n);
    // Closed by hand to get the child's status; release gives up ownership so that the deleter
    // does not close the stream a second time.
    int status = pclose(pipe.release());
    EXPECT_NE(status, 0) << output;
    EXPECT_THAT(output, HasSubstr("gSetting: 4 -> 11")) << output;
    EXPECT_THAT(output, HasSubstr("[  FAILED  ] ProcessGuard.DISABLED_LeavesASettingChanged"))
        << output;
}

TEST(LogMatchers, FindALineByTextAndLevel) {
    LogCapture log;
    Log::info("[Store] opened prefs.sqlite");
    Log::error("[Store] cannot write: disk full");
    EXPECT_THAT(log, HasLine("[Store] opened prefs.sqlite"));
    EXPECT_THAT(log, HasLine(HasSubstr("disk full")));
    EXPECT_THAT(log, HasLine(LogLevel::Error, StartsWith("[Store]")));
    // The wildcard accepts whatever text a line has, so this says that no warning was logged.
    EXPECT_THAT(log, Not(HasLine(LogLevel::Warning, testing::_)));
    EXPECT_THAT(log, Not(HasLine(LogLevel::Info, HasSubstr("disk full"))))
        << "the level and the text belong to one line";
    EXPECT_THAT(log.lines(), HasLine(HasSubstr("opened")));
}

TEST(LogMatchers, AFailureShowsTheLinesItSaw) {
    LogCapture log;
    Log::warning("first line");
    Log::info("second line");
    // Passes only if the inner expectation fails once with this text in its message, which fixes
    // the level tags and the four-space indent between lines.
    EXPECT_NONFATAL_FAILURE(EXPECT_THAT(log, HasLine(HasSubstr("third"))),
                            "[warning] first line\n    [info] second line");
    // "second line" is present, so the negated matcher fails and must describe itself in the
    // negative.
    EXPECT_NONFATAL_FAILURE(EXPECT_THAT(log, Not(HasLine(HasSubstr("second")))),
                            "has no line whose text has substring \"second\"");
}

}  // namespace
