#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/StaticVariables.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/store/DataFolders.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"
#include "whiskerfield/Autoplay.h"

namespace {

// One autoplay run in a fresh data folder, from the process state a new game starts with.
std::string play(AutoplayOptions::Mode mode, std::uint64_t seed, double minutes,
                 const std::filesystem::path& dataDir) {
    StaticVariables::LevelCounter = 1;
    StaticVariables::islevellocked = false;
    StaticVariables::selectedRooster = 0;
    StaticVariables::soldierscount = 0;
    StaticVariables::enemy1attack = false;
    wf::adsdk::PlacementAdNetwork::instance().reset();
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

// Both modes from the boot scene through the menu to won fights; the same seed prints the same
// lines and leaves the same store.
TEST(Autoplay, PlaysEachModeFromTheBootSceneAndRepeatsItself) {
    struct Case {
        AutoplayOptions::Mode mode;
        double minutes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {AutoplayOptions::Mode::Career,
         1.5,
         {"autoplay: 00:00.0 scene Boot", " scene MainMenu", " scene Gameplay",
          " scene PlayerSelection", " scene Gameplayfighting", " scene GameOver",
          "missions won 3 and lost 0", "UnlockedLevels"}},
        {AutoplayOptions::Mode::FightOnly,
         1,
         {" scene MainMenu", " scene LevelSelection", " scene Gameplayfighting1", " scene GameOver",
          "missions won 2 and lost 0", "UnlockedLevels1"}},
    };
    for (const Case& c : cases) {
        wf::test::TempDir first, second;
        std::string a = play(c.mode, 7, c.minutes, first.path());
        std::string b = play(c.mode, 7, c.minutes, second.path());
        EXPECT_EQ(a, b);
        for (const std::string& line : c.lines)
            EXPECT_NE(a.find(line), std::string::npos) << line << "\n" << a;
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

}  // namespace
