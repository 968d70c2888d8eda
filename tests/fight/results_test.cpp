/*
 * Opens the results screen with a prepared outcome and checks what it pays, unlocks, shows and
 * leads to. Input goes in through stored keys and two statics, and open() runs the frame in which
 * the screen reads them, so a test writes them before calling it. Levels move on in that first
 * frame; the coin count and the growing panels need more time, so checks on them run another
 * second. Where one test goes through many outcomes, keys and statics are written again per case,
 * because a win changes them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "ads/RewardRule.h"
#include "core/StaticVariables.h"
#include "fight/AchievementTable.h"
#include "fight/GameOverScript.h"
#include "frontend/AudioScript.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "support/SceneHarness.h"

namespace {

using wf::adsdk::PlacementAdNetwork;

// Names ending in 1 are the panels of the fight-only mode, the others those of the career.
const char* const kPanels[] = {"Canvas/LevelSuccess", "Canvas/LevelSuccess1", "Canvas/LevelFail",
                               "Canvas/LevelFail1"};

// The shipped results scene, with stand-ins for the scenes its buttons open.
class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The network is one instance shared by the whole program, so it is reset both before and
        // after a test.
        PlacementAdNetwork::instance().reset();
        StaticVariables::LevelCounter = 1;
        StaticVariables::islevellocked = false;
        for (const char* name : {"Gameplay", "Gameplayfighting1", "MainMenu"})
            h.addScene(name, [](wf::Scene& s) { s.createObject("Stand-in"); });
    }
    void TearDown() override {
        PlacementAdNetwork::instance().reset();
        StaticVariables::LevelCounter = 1;
        StaticVariables::islevellocked = false;
    }
    // Loads the screen and runs its first frame, in which it reads the outcome.
    void open() {
        ASSERT_TRUE(h.load("GameOver"));
        h.frames(1);
        screen = h.get<GameOverScript>("GameOver");
        ASSERT_NE(screen, nullptr);
    }
    // The panels that have been shown and grown to full size.
    std::set<std::string> grownPanels() {
        std::set<std::string> out;
        for (const char* p : kPanels) {
            wf::GameObject* o = h.object(p);
            // Being active is not enough: a panel still growing is left out. Comparing the
            // returned set with the expected one also catches a panel that should not have grown.
            if (o->activeSelf() && o->transform().localScale() == wf::Vec3::one()) out.insert(p);
        }
        return out;
    }
    int balance() { return wf::Prefs::getInt("ToatlEarning"); }
    std::string coinText() { return h.get<wf::Text>("Canvas/Coins")->text; }

    wf::test::SceneHarness h;
    GameOverScript* screen = nullptr;
};

TEST_F(ResultsTest, CareerWinCountsTheRewardAndAdvancesTheLevel) {
    StaticVariables::LevelCounter = 3;
    wf::Prefs::setInt("LevelSuccess", 1);
    wf::Prefs::setInt("Bet", 200);
    wf::Prefs::setInt("ToatlEarning", 50);
    wf::Prefs::setInt("UnlockedLevels", 3);
    wf::Time::setTimeScale(0);  // as a paused fight may leave it
    open();

    EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    // Level and unlock count go from 3 to 4 in the first frame, while the money waits for the
    // count to end.
    EXPECT_EQ(StaticVariables::LevelCounter, 4);
    EXPECT_EQ(wf::Prefs::getInt("UnlockedLevels"), 4);
    EXPECT_TRUE(h.log().contains("gameover"));
    EXPECT_TRUE(h.log().contains("staticvariables in GameOver is 4"));
    EXPECT_TRUE(h.log().contains("Unlockedlevels in GameOver is 4"));
    EXPECT_EQ(balance(), 50) << "the reward reaches the store when the count ends";
    auto* box = h.get<AudioScript>("Main Camera");
    EXPECT_TRUE(box->RoosterCrowClcikSource->isPlaying());
    EXPECT_TRUE(box->bgMusicAudioSource->isPlaying());

    h.seconds(1.0f);
    // 50 held, plus the bet of 200, plus 500. The coin text puts a space before the number.
    EXPECT_EQ(balance(), 750) << "Bet + 500";
    EXPECT_EQ(coinText(), " 750");
    EXPECT_EQ(grownPanels(), std::set<std::string>{"Canvas/LevelSuccess"});
    EXPECT_TRUE(h.object("Canvas/Achievement")->activeSelf());
    // Entry 8 belongs to level 3, the one just won, although LevelCounter already reads 4 by now.
    EXPECT_EQ(h.get<wf::Text>("Canvas/Achievement/Text")->text, screen->achievementstring[8]);
    h.seconds(2.0f);
    EXPECT_EQ(balance(), 750) << "paid once";
}

TEST_F(ResultsTest, AchievementByLevel) {
    // Level -> entry of the scene's achievement texts; the other levels have none.
    const std::pair<int, int> table[] = {{3, 8}, {4, 0},   {5, 1},  {6, 9},  {7, 2},  {8, 10},
                                         {9, 3}, {10, 11}, {11, 4}, {13, 5}, {15, 6}, {16, 7}};
    // Goes one past 18, the last career level, to show that a level beyond the range has no entry
    // and leaves the achievement hidden. Levels 1, 2, 12, 14, 17 and 18 have none either.
    for (int level = 1; level <= 19; ++level) {
        SCOPED_TRACE(level);
        std::optional<int> entry;
        for (auto [l, e] : table)
            if (l == level) entry = e;
        EXPECT_EQ(AchievementTable::entryFor(level), entry);

        StaticVariables::LevelCounter = level;
        wf::Prefs::setInt("LevelSuccess", 1);
        open();
        EXPECT_EQ(h.object("Canvas/Achievement")->activeSelf(), entry.has_value());
        if (entry) {
            EXPECT_EQ(h.get<wf::Text>("Canvas/Achievement/Text")->text,
                      screen->achievementstring[*entry]);
        }
    }
    // A set drops repeated texts, so its size counts the different ones; the table refers to
    // entries 0 to 11.
    std::set<std::string> distinct(screen->achievementstring.begin(),
                                   screen->achievementstring.end());
    EXPECT_GE(distinct.size(), 12u) << "the scene carries twelve different achievements";
}

TEST_F(ResultsTest, WinsByMode) {
    struct Case {
        const char* what;
        bool fightOnly;
        int level;
        int levelsUnlocked;
        // With a bet of 300, career levels 1 and 2 pay 1000, and the remaining cases pay 300 + 500
        // = 800.
        int reward;
        int levelAfter;
        // Gains are added to the 4 and 6 stored below. levelsUnlocked stops at 15: from 14 it
        // rises to 15 and the mode ends, but from 15 nothing is gained and fight-only stays on. In
        // the career, level 18 does not move on to 19, yet UnlockedLevels still rises.
        int unlockedGain, unlocked1Gain, levelsUnlockedAfter;
        bool fightOnlyAfter;
        const char* panel;
    } cases[] = {
        {"career, first level", false, 1, 0, 1000, 2, 1, 0, 0, false, "Canvas/LevelSuccess"},
        {"career, second level", false, 2, 0, 1000, 3, 1, 0, 0, false, "Canvas/LevelSuccess"},
        {"career, last level", false, 18, 0, 300 + 500, 18, 1, 0, 0, false, "Canvas/LevelSuccess"},
        {"fight-only", true, 5, 5, 800, 6, 0, 1, 6, false, "Canvas/LevelSuccess1"},
        {"fight-only, last button", true, 7, 14, 800, 8, 0, 1, 15, false, "Canvas/LevelSuccess1"},
        {"fight-only, all buttons open", true, 7, 15, 800, 8, 0, 0, 15, true,
         "Canvas/LevelSuccess1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wf::Prefs::deleteAll();
        StaticVariables::LevelCounter = c.level;
        StaticVariables::islevellocked = c.fightOnly;
        wf::Prefs::setInt("LevelSuccess", 1);
        wf::Prefs::setInt("Bet", 300);
        wf::Prefs::setInt("ToatlEarning", 20);
        wf::Prefs::setInt("UnlockedLevels", 4);
        wf::Prefs::setInt("UnlockedLevels1", 6);
        // Zero leaves the key unset, as in a store that has never held it.
        if (c.levelsUnlocked) wf::Prefs::setInt("levelsUnlocked", c.levelsUnlocked);
        open();
        h.seconds(1.0f);
        EXPECT_EQ(balance(), 20 + c.reward);
        EXPECT_EQ(StaticVariables::LevelCounter, c.levelAfter);
        EXPECT_EQ(wf::Prefs::getInt("UnlockedLevels"), 4 + c.unlockedGain);
        EXPECT_EQ(wf::Prefs::getInt("UnlockedLevels1"), 6 + c.unlocked1Gain);
        EXPECT_EQ(wf::Prefs::getInt("levelsUnlocked"), c.levelsUnlockedAfter);
        EXPECT_EQ(StaticVariables::islevellocked, c.fightOnlyAfter);
        EXPECT_EQ(grownPanels(), std::set<std::string>{c.panel});
    }
}

TEST_F(ResultsTest, FailurePanelsByMode) {
    struct Case {
        const char* what;
        bool fightOnly;
        int levelSuccess;
        // 2 and 3 both lead to a failure panel, 1 shows nothing. This key and LevelSuccess are
        // handled separately, the win first. So with levelsUnlocked at 5 the win ends fight-only
        // and the failure then opens the career panel; at 15 the mode stays and the failure opens
        // LevelFail1.
        int timesUp;
        int levelsUnlocked;
        std::set<std::string> panels;
    } cases[] = {
        {"career, knocked out", false, 0, 2, 0, {"Canvas/LevelFail"}},
        {"career, left by game over", false, 0, 3, 0, {"Canvas/LevelFail"}},
        {"fight-only, knocked out", true, 0, 2, 0, {"Canvas/LevelFail1"}},
        {"fight-only, left by game over", true, 0, 3, 0, {"Canvas/LevelFail1"}},
        {"other values show nothing", false, 0, 1, 0, {}},
        {"both keys set: both panels", false, 1, 2, 0, {"Canvas/LevelSuccess", "Canvas/LevelFail"}},
        {"a fight-only win that advanced ends the mode first",
         true,
         1,
         2,
         5,
         {"Canvas/LevelSuccess1", "Canvas/LevelFail"}},
        {"a fight-only win with every button open stays in the mode",
         true,
         1,
         2,
         15,
         {"Canvas/LevelSuccess1", "Canvas/LevelFail1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wf::Prefs::deleteAll();
        StaticVariables::LevelCounter = 5;
        StaticVariables::islevellocked = c.fightOnly;
        wf::Prefs::setInt("LevelSuccess", c.levelSuccess);
        wf::Prefs::setInt("TimesUp", c.timesUp);
        if (c.levelsUnlocked) wf::Prefs::setInt("levelsUnlocked", c.levelsUnlocked);
        open();
        h.seconds(1.0f);
        EXPECT_EQ(grownPanels(), c.panels);
        // No bet is stored here, so a win is worth 0 + 500.
        EXPECT_EQ(balance(), c.levelSuccess ? 500 : 0) << "only a win pays";
        EXPECT_EQ(wf::Prefs::getInt("TimesUp"), c.timesUp) << "the screen resets neither key";
        EXPECT_EQ(wf::Prefs::getInt("LevelSuccess"), c.levelSuccess);
    }
}

// The career's failure panel ends a farm mission whose clock ran out as well as a fight lost or
// given up (both write the same "TimesUp"), so its title must not tell of a knock-out.
TEST_F(ResultsTest, CareerFailureTitleFitsATimeOut) {
    wf::Prefs::setInt("TimesUp", 2);
    open();
    h.seconds(1.0f);
    ASSERT_EQ(grownPanels(), std::set<std::string>{"Canvas/LevelFail"});
    std::string title = h.get<wf::Text>("Canvas/LevelFail/Title")->text;
    // An empty title would also pass the search below, so it is ruled out first.
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title.find("Knocked"), std::string::npos) << title;
}

TEST_F(ResultsTest, ButtonsLeadOn) {
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {
        {"Canvas/LevelSuccess/Next", "Gameplay"},
        {"Canvas/LevelFail/Restart", "Gameplay"},
        {"Canvas/LevelSuccess1/NextStartScene", "Gameplayfighting1"},
        {"Canvas/LevelFail1/Restart1", "Gameplayfighting1"},
        {"Canvas/LevelSuccess/Home", "MainMenu"},
        {"Canvas/LevelSuccess1/Home", "MainMenu"},
        {"Canvas/LevelFail/Home", "MainMenu"},
        {"Canvas/LevelFail1/Home", "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        // The instance points at the open screen and is null once its scene has been left.
        EXPECT_EQ(GameOverScript::instance.get(), screen);
        // Cuts at the last slash: Canvas/LevelFail/Home gives Canvas/LevelFail. The test stores no
        // outcome, so it turns that panel on itself before pressing the button in it.
        std::string panel = std::string(c.button).substr(0, std::string(c.button).rfind('/'));
        h.object(panel)->setActive(true);
        ASSERT_TRUE(h.press(c.button));
        EXPECT_TRUE(h.get<AudioScript>("Main Camera")->buttonClickSource->isPlaying());
        // The loading overlay shows within the press, and the scene changes in the next frame, so
        // this has to be checked before that frame runs.
        EXPECT_TRUE(h.object("Canvas/Loading")->activeSelf());
        h.frames(1);
        EXPECT_EQ(h.sceneName(), c.scene);
        EXPECT_EQ(GameOverScript::instance.get(), nullptr);
    }
}

TEST_F(ResultsTest, LeavingDuringTheCountStillPaysTheReward) {
    StaticVariables::LevelCounter = 4;
    wf::Prefs::setInt("LevelSuccess", 1);
    wf::Prefs::setInt("Bet", 100);
    wf::Prefs::setInt("ToatlEarning", 10);
    open();
    // Pressed one frame after opening, before the count has ended. 10 + 100 + 500 = 610 must be
    // stored by the time the next scene is up.
    ASSERT_TRUE(h.press("Canvas/LevelSuccess/Next"));
    h.frames(1);
    ASSERT_EQ(h.sceneName(), "Gameplay");
    EXPECT_EQ(balance(), 610);
    // Enough time for a full count, so one still running would pay a second time here.
    h.seconds(1.0f);
    EXPECT_EQ(balance(), 610);
}

TEST_F(ResultsTest, WatchAdFollowsTheNetworkAndAVideoDoublesTheBalance) {
    wf::Prefs::setInt("ToatlEarning", 350);
    open();
    auto* pulse = h.get<wf::UIAnimation>("Canvas/WatchAd");
    EXPECT_FALSE(h.press("Canvas/WatchAd")) << "not usable before the network is initialised";
    EXPECT_FALSE(pulse->isPlaying());

    auto& network = PlacementAdNetwork::instance();
    PlacementAdNetwork::Settings ready;
    ready.initialises = true;
    network.setSettings(ready);
    network.initialize("test-game", true, {});
    // Work done by the network is waited for first, and the frames after it bring the result to
    // the screen. The same pair of steps follows the videos below.
    network.waitForWorkers();
    h.frames(2);
    EXPECT_TRUE(pulse->isPlaying());
    float a = pulse->currentScale();
    h.seconds(0.2f);
    EXPECT_NE(pulse->currentScale(), a) << "the pulse moves; it is not restarted every frame";

    // The button itself asks the placement network for its rewarded video.
    ASSERT_TRUE(h.press("Canvas/WatchAd"));
    EXPECT_TRUE(h.log().contains("Rewarded"));
    network.waitForWorkers();
    h.frames(1);
    EXPECT_EQ(balance(), 700);
    h.frames(1);
    EXPECT_EQ(coinText(), " 700") << "the coin text picks the new balance up on its next frame";
    // Each completed video doubles once.
    ASSERT_TRUE(h.press("Canvas/WatchAd"));
    network.waitForWorkers();
    h.frames(1);
    network.waitForWorkers();  // the reloads after the show
    h.frames(1);
    // 350 became 700 and now 1400; a completion counted twice would give 2800.
    EXPECT_EQ(balance(), 1400);
}

}  // namespace
