#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/store/DataFolders.h"
#include "platform/store/PreferenceStore.h"
#include "support/ProcessGuard.h"
#include "support/TempDir.h"
#include "whiskerfield/Autoplay.h"

namespace {

// One autoplay run in a fresh data folder, from the process state a new game starts with.
std::string play(AutoplayOptions::Mode mode, std::uint64_t seed, double minutes,
                 const std::filesystem::path& dataDir) {
    wf::test::ProcessGuard fresh;  // every test starts from those values; the run's go with it
    GameOptions game;
    game.headless = true;
    game.seed = seed;
    game.dataDir = dataDir;
    AutoplayOptions autoplay;
    autoplay.mode = mode;
    autoplay.minutes = minutes;
    std::ostringstream out;
    EXPECT_EQ(runAutoplay(game, autoplay, out), 0) << out.str();
    return out.str();
}

// The number in the one group of `pattern` in the run's lines; -1 when it is not there.
int counted(const std::string& out, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(pattern))) return -1;
    return std::stoi(m[1].str());
}

// Both modes from the boot scene through the menu, fights won and thrown, the shops, the
// adverts and every side trip; the same seed prints the same lines and leaves the same store.
TEST(Autoplay, PlaysEachModeFromTheBootSceneAndRepeatsItself) {
    struct Case {
        AutoplayOptions::Mode mode;
        std::uint64_t seed;
        double minutes;
        bool adverts;  // the ad networks start, so the watch-a-video buttons can be used
        std::vector<std::string> lines;
        // Least counts: won, lost, fighters, accessories, rewarded videos.
        std::array<int, 5> least;
    };
    const Case cases[] = {
        {AutoplayOptions::Mode::Career,
         1,
         2.5,
         true,
         {"autoplay: 00:00.0 scene Boot", " scene MainMenu", " scene Gameplay",
          " scene PlayerSelection", " scene Gameplayfighting", " scene GameOver",
          "autoplay: scenes: Boot GameOver Gameplay Gameplayfighting Garage MainMenu "
          "PlayerSelection StartScene Town\n",
          "UnlockedLevels"},
         {3, 1, 1, 1, 1}},
        {AutoplayOptions::Mode::FightOnly,
         7,
         2.5,
         false,
         {" scene MainMenu", " scene LevelSelection", " scene Gameplayfighting1", " scene GameOver",
          "autoplay: scenes: Boot CharacterSelection GameOver Gameplayfighting1 Garage "
          "LevelSelection MainMenu PlayerSelection StartScene Town\n",
          " 0 rewarded videos", "UnlockedLevels1"},
         {2, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        wf::test::TempDir first, second;
        for (const auto* dir : {&first, &second})
            if (c.adverts) std::ofstream(dir->path() / "ads.json") << R"({"initialised": true})";
        std::string a = play(c.mode, c.seed, c.minutes, first.path());
        std::string b = play(c.mode, c.seed, c.minutes, second.path());
        EXPECT_EQ(a, b);
        for (const std::string& line : c.lines)
            EXPECT_NE(a.find(line), std::string::npos) << line << "\n" << a;
        const int got[] = {counted(a, "missions won (\\d+)"), counted(a, "and lost (\\d+)"),
                           counted(a, "bought (\\d+) fighters"), counted(a, "(\\d+) accessories"),
                           counted(a, "(\\d+) rewarded")};
        for (size_t i = 0; i < c.least.size(); ++i)
            EXPECT_GE(got[i], c.least[i]) << "count " << i << "\n" << a;
        EXPECT_NE(a.find(" 0 errors"), std::string::npos) << a;
        auto x = wf::PreferenceStore::open(wf::DataFolders::storeFile(first.path()));
        auto y = wf::PreferenceStore::open(wf::DataFolders::storeFile(second.path()));
        ASSERT_EQ(x->entries().size(), y->entries().size());
        for (size_t i = 0; i < x->entries().size(); ++i) {
            EXPECT_EQ(x->entries()[i].key, y->entries()[i].key);
            EXPECT_EQ(x->entries()[i].intValue, y->entries()[i].intValue) << x->entries()[i].key;
            EXPECT_EQ(x->entries()[i].stringValue, y->entries()[i].stringValue)
                << x->entries()[i].key;
        }
    }
}

// Ten kills of a career at random moments, each followed by a restart from the same folder:
// every run goes on from what the store holds, and nothing another reader saw committed is lost.
TEST(Autoplay, ACareerKilledTenTimesGoesOnFromTheStoreAndLosesNothing) {
    wf::test::TempDir dir;
    const auto file = wf::DataFolders::storeFile(dir.path());
    std::mt19937 rng(15);
    int reached = 0;             // the highest level a reader saw committed
    std::set<std::string> seen;  // every key a reader saw
    // Ten kills at least; on a slow machine (a sanitizer build sharing two cores) more rounds
    // until the career has got somewhere, since each round only lasts 0.3 to 3 seconds.
    constexpr int kKills = 10, kMostKills = 40, kLevelToReach = 4;
    for (int round = 0; round < kKills || (reached < kLevelToReach && round < kMostKills);
         ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            play(AutoplayOptions::Mode::Career, static_cast<std::uint64_t>(round + 1), 600,
                 dir.path());
            _exit(0);
        }
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(300 + static_cast<int>(rng() % 2700));
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) continue;
            auto reader = wf::PreferenceStore::open(file);  // reads; the game holds the writing
            reached = std::max(reached, reader->getInt("UnlockedLevels"));
            for (const auto& e : reader->entries()) seen.insert(e.key);
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the run ended by itself";

        auto after = wf::PreferenceStore::open(file);
        EXPECT_TRUE(after->saving()) << "round " << round << ": " << after->notSavingReason();
        EXPECT_GE(after->getInt("UnlockedLevels"), reached) << "round " << round;
        for (const std::string& key : seen)
            EXPECT_TRUE(after->hasKey(key)) << key << ", round " << round;
    }
    EXPECT_GE(reached, kLevelToReach)
        << "the restarts went on from the store instead of starting over";
}

}  // namespace
