#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogMatchers.h"
#include "support/ProcessGuard.h"
#include "support/TempDir.h"
#include "whiskerfield/GameRunner.h"

using wf::test::HasLine;

namespace wf::test {
namespace {

// `whiskerfield --headless` with no scene and no input: the boot scene and its demo script, from
// launch through the title and the menu into a fight, a give-up, and home twice.
TEST(HeadlessPlay, TheLaunchDemoPlaysIntoAFightAndBackToTheMenu) {
    ProcessGuard guard;  // what the game's run leaves in the process goes with it
    TempDir dir;
    GameOptions options;
    options.headless = true;
    options.seconds = 27;
    options.seed = 1;
    options.dataDir = dir.path();
    LogCapture log;
    ASSERT_EQ(runHeadless(options), 0);

    EXPECT_EQ(log.countLevel(LogLevel::Error), 0) << "every scripted click found its button";
    for (const char* step : {"AssetsLoadingScript_Start", "Main_Menu_scene_Loading_from_TapToPlay",
                             "play3", "Pause", "gameover"})
        EXPECT_THAT(log, HasLine(step)) << step;
    EXPECT_EQ(log.count("notificationpush"), 3) << "the menu, home from the results, the title";

    auto store = PreferenceStore::open(dir.path() / "prefs.sqlite");
    EXPECT_EQ(store->getInt("Firsttimeshow"), 1);
    EXPECT_EQ(store->getInt("UnlockedLevels1"), 3);
    EXPECT_EQ(store->getInt("TimesUp"), 3) << "given up";
    EXPECT_EQ(store->getInt("LevelSuccess"), 0);
    EXPECT_EQ(store->getInt("ToatlEarning"), 0) << "a give-up pays nothing";
}

// A run that ends while the results screen still counts a reward up: the count is committed as
// the scene goes, into the store the run was playing on.
TEST(HeadlessPlay, ARunEndingDuringACoinCountKeepsTheCoins) {
    ProcessGuard guard;
    TempDir dir;
    {
        auto store = PreferenceStore::open(dir.path() / "prefs.sqlite");
        store->setInt("LevelSuccess", 1);
        store->setInt("ToatlEarning", 60);
    }
    GameOptions options;
    options.headless = true;
    options.scene = "GameOver";
    options.seconds = 0.1f;  // the count of a reward takes longer
    options.dataDir = dir.path();
    LogCapture log;
    ASSERT_EQ(runHeadless(options), 0);

    auto store = PreferenceStore::open(dir.path() / "prefs.sqlite");
    EXPECT_EQ(store->getInt("ToatlEarning"), 1060);
    EXPECT_EQ(store->getInt("UnlockedLevels"), 1) << "the level advanced with it";
}

}  // namespace
}  // namespace wf::test
