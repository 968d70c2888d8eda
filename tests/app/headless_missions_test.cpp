/*
 * Plays input scripts through the headless game runner and judges each run by the preferences it
 * leaves. For each script the test makes an empty data folder, writes the starting values with the
 * prefs command, runs the game there for a set time and then opens the store to check the result.
 * The order matters, since the store can be held by one user at a time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "support/ProcessGuard.h"
#include "support/TempDir.h"
#include "whiskerfield/GameRunner.h"
#include "whiskerfield/PrefsCommand.h"

namespace {

// The farm's shipped input scripts, each run headless the way its header says, end where the
// header promises. Runs through the menu take the scene read in the background in the same frame
// on every machine, so they play the same every time.
TEST(HeadlessMissions, ShippedFarmScriptsPlayTheirMissions) {
    // One script and how to run it: an empty scene means the boot scene, before holds the integers
    // stored ahead of the run, and check looks at the store after it.
    struct Case {
        const char* script;
        const char* scene;
        float seconds;
        std::vector<std::pair<const char*, int>> before;
        std::function<void(wf::PreferenceStore&)> check;
    };
    const Case cases[] = {
        {"Gameplay.txt",
         "Gameplay",
         14,
         {},
         [](wf::PreferenceStore& s) { EXPECT_EQ(s.getInt("LevelSuccess"), 1); }},
        {"GameplayMission2.txt",
         "MainMenu",
         30,
         {{"UnlockedLevels", 2}, {"ToatlEarning", 1000}},
         [](wf::PreferenceStore& s) {
             EXPECT_EQ(s.getInt("LevelSuccess"), 1);
             // The run starts with UnlockedLevels at 2, so 3 means that winning the mission opened
             // the next one.
             EXPECT_EQ(s.getInt("UnlockedLevels"), 3);
         }},
        {"Career.txt",
         "",
         128,
         {},
         [](wf::PreferenceStore& s) {
             // This run starts from an empty store, so all of these values were earned during its
             // 128 seconds.
             EXPECT_EQ(s.getInt("UnlockedLevels"), 4) << "missions 1 to 3 won";
             EXPECT_EQ(s.getInt("PakCat"), 1) << "mission 3's cat beaten";
             EXPECT_EQ(s.getInt("ToatlEarning"), 2810);
             EXPECT_EQ(s.getInt("LevelSuccess"), 0) << "back on the farm, mission 4 under way";
         }},
        {"GameplayMission5.txt",
         "MainMenu",
         30,
         {{"UnlockedLevels", 5}},
         [](wf::PreferenceStore& s) {
             EXPECT_EQ(s.getString("IranCat"), "IranCat");
             EXPECT_GT(s.getInt("Bet"), 0);
         }},
    };
    // A temporary engine is made just to ask where the assets are. It is gone before the first run
    // starts.
    const auto inputs = wf::Engine().config().assetsDir / "input";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        wf::test::ProcessGuard fresh;  // each run from a new process's values
        wf::test::TempDir dir;
        std::ostringstream out, err;
        for (auto [key, value] : c.before)
            ASSERT_EQ(runPrefsCommand({"--data-dir", dir.path().string(), "set-int", key,
                                       std::to_string(value)},
                                      out, err),
                      0)
                << err.str();
        GameOptions options;
        options.headless = true;
        options.scene = c.scene;
        options.seconds = c.seconds;
        // With the seed fixed, random choices cannot make the exact sums above differ from run to
        // run.
        options.seed = 1;
        options.dataDir = dir.path();
        options.inputFile = inputs / c.script;
        ASSERT_EQ(runHeadless(options), 0);
        auto store = wf::PreferenceStore::open(dir.path() / "prefs.sqlite");
        ASSERT_TRUE(store);
        c.check(*store);
    }
}

}  // namespace
