#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "farm/MainScript.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/SceneHarness.h"

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never initialises (the harness puts the network back as it found it).
        wf::adsdk::PlacementAdNetwork::instance().setSettings(
            wf::adsdk::PlacementAdNetwork::Settings{});
    }

    bool shown(const std::string& path) {
        wf::GameObject* o = h.object(path);
        return o && o->activeInHierarchy();
    }
    float health(const std::string& path) { return HealthBar::of(*h.object(path))->fillAmount(); }
    float distance(const std::string& rival) {
        return wf::Vec3::distance(h.object("PlayerCat")->transform().position(),
                                  h.object(rival)->transform().position());
    }

    // From launch to the menu, the privacy policy accepted.
    void launchToTheMenu() {
        ASSERT_TRUE(h.load(h.engine().scenes().nameAt(0)));
        ASSERT_TRUE(h.reachScene("StartScene", 20));
        ASSERT_TRUE(h.press("Canvas/Play"));
        ASSERT_TRUE(h.reachScene("MainMenu"));
        h.frames(1);
        ASSERT_TRUE(shown("Canvas/PrivacyDialog"));
        ASSERT_TRUE(h.press("Canvas/PrivacyDialog/Panel/Accept"));
    }

    // The one cat of the fight, found among the opponents.
    std::string rival() {
        for (wf::Transform* group : h.object("Opponents")->transform().children()) {
            std::string path = "Opponents/" + group->gameObject().name() + "/EnemyRooster";
            if (shown(path)) return path;
        }
        return {};
    }
    int awakeRivals() {
        int n = 0;
        for (wf::Transform* group : h.object("Opponents")->transform().children())
            if (shown("Opponents/" + group->gameObject().name() + "/EnemyRooster")) ++n;
        return n;
    }

    // Strikes as the cat comes in, before its hands can reach, until its bar is empty; then the
    // results screen follows.
    void winTheFight() {
        ASSERT_EQ(awakeRivals(), 1);
        std::string cat = rival();
        const char* buttons[] = {"Canvas/Controls/Punch", "Canvas/Controls/Kick",
                                 "Canvas/Controls/Headbutt"};
        for (int strike = 0; health(cat) > 0 && strike < 200; ++strike) {
            ASSERT_TRUE(h.runUntil([&] { return distance(cat) > 2.5f; }, 5));
            ASSERT_TRUE(h.runUntil([&] { return distance(cat) <= 2.3f; }, 5));
            float before = health(cat);
            ASSERT_TRUE(h.press(buttons[strike % 3]));
            ASSERT_TRUE(h.runUntil([&] { return health(cat) < before; }, 2));
        }
        ASSERT_EQ(health(cat), 0.0f);
        ASSERT_GT(health("PlayerCat"), 0.0f);
        ASSERT_TRUE(h.reachScene("GameOver", 10));
        h.seconds(2);  // the coins are counted in
    }

    void axis(const char* name, float v) {
        h.engine().service<wf::Input>().setVirtualAxis(name, v);
    }
    // Puts the farmer `back` metres south of an object and walks it north into it.
    bool walkInto(const std::string& path, float back = 4) {
        wf::Vec3 p = h.object(path)->transform().position();
        h.object("Farmer")->transform().setPosition({p.x, 0, p.z - back});
        axis("Vertical", 1);
        bool reached = h.runUntil([&] { return !shown(path); }, 3);
        axis("Vertical", 0);
        return reached;
    }
    // Mission 1 from its panel: north over the coins into the target, on to the results screen.
    void playMissionOne() {
        ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
        axis("Vertical", 1);
        ASSERT_TRUE(h.runUntil([&] { return !shown("Objectives/Mission1Target"); }, 8));
        axis("Vertical", 0);
        ASSERT_TRUE(h.reachScene("GameOver", 10));
    }
    // Mission 2 from its panel: the pickup bought from the dealer, driven to the destination, on
    // to the results screen.
    void playMissionTwo() {
        ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
        ASSERT_TRUE(walkInto("Objectives/Dealer", 15));
        ASSERT_TRUE(h.runUntil([&] { return !h.object("Farmer")->activeSelf(); }, 2));
        axis("Vertical", 1);
        ASSERT_TRUE(h.runUntil([&] { return !shown("Level2/Destination"); }, 12));
        axis("Vertical", 0);
        ASSERT_TRUE(h.reachScene("GameOver", 10));
    }
    // From the results screen's success panel back onto the farm, the mission's panel closed.
    void nextMission(int mission) {
        ASSERT_TRUE(h.press("Canvas/LevelSuccess/Next"));
        ASSERT_TRUE(h.reachScene("Gameplay"));
        h.frames(1);
        ASSERT_EQ(StaticVariables::LevelCounter, mission);
        EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    }

    wf::test::SceneHarness h;
};

// The career as a new player plays it: a new game from the menu, missions 1 and 2 on the farm,
// mission 3's cat met, the wheel, the roster and the fight won, and back on the farm with that
// cat gone; the store checked on every screen.
TEST_F(GameFlowTest, ACareerFromMissionOneToMissionThreesWonFightAndBackOnTheFarm) {
    launchToTheMenu();
    ASSERT_TRUE(h.press("Canvas/NewGame"));
    ASSERT_TRUE(h.press("Canvas/NewGameDialogue/Panel/Yes"));
    EXPECT_EQ(h.store().getInt("Firsttimeshow"), 0) << "a new game forgets everything";
    ASSERT_TRUE(h.reachScene("Gameplay"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 1);

    // Mission 1: the coins and the target.
    ASSERT_NO_FATAL_FAILURE(playMissionOne());
    h.seconds(2);
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 6 * 10 + 1000 + 1000) << "target and results";
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 2);
    nextMission(2);

    // Mission 2: the pickup bought from the dealer and driven to the destination.
    ASSERT_NO_FATAL_FAILURE(playMissionTwo());
    h.seconds(2);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 3);
    int coins = h.store().getInt("ToatlEarning");
    nextMission(3);

    // Mission 3: a cat, the wheel's bet, a fighter, the fight.
    ASSERT_TRUE(shown("Cats/PakCat"));
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
    ASSERT_TRUE(walkInto("Cats/PakCat/Target"));
    EXPECT_EQ(h.store().getString("PakCat"), "PakCat");
    ASSERT_TRUE(h.press("Canvas/Wheel/SpinButton"));
    ASSERT_TRUE(h.reachScene("PlayerSelection", 30));
    int bet = h.store().getInt("Bet");
    EXPECT_GT(bet, 0);
    h.frames(1);
    ASSERT_TRUE(h.press("Canvas/PlayButton"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting"));
    h.frames(1);
    EXPECT_EQ(rival(), "Opponents/PakCat/EnemyRooster");
    winTheFight();
    EXPECT_TRUE(shown("Canvas/LevelSuccess"));
    EXPECT_FALSE(shown("Canvas/LevelFail"));
    EXPECT_EQ(h.store().getInt("PakCat"), 1);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 4);
    EXPECT_EQ(h.store().getInt("ToatlEarning"), coins + bet + 500);
    EXPECT_EQ(h.store().getInt("UnlockedLevels1"), 0) << "the fight-only mode stays untouched";

    nextMission(4);
    EXPECT_FALSE(shown("Cats/PakCat")) << "the defeated cat is gone from the farm";
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 0);
}

// The fight-only mode from a fresh store: two levels won one after the other, the mode's own
// level key rising, each fight with one cat of the flow's choosing; then home.
TEST_F(GameFlowTest, FightOnlyFromAFreshStoreThroughTwoWonLevels) {
    launchToTheMenu();
    ASSERT_TRUE(h.press("Canvas/FightOnly"));
    EXPECT_EQ(h.store().getInt("UnlockedLevels1"), 3);
    EXPECT_EQ(StaticVariables::LevelCounter, 3);
    ASSERT_TRUE(h.reachScene("CharacterSelection"));
    ASSERT_TRUE(h.reachScene("LevelSelection"));
    h.frames(1);
    ASSERT_TRUE(h.press("Canvas/Levels/Level1"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting1"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::LevelCounter, 3);
    EXPECT_EQ(rival(), "Opponents/PakCat/EnemyRooster");
    winTheFight();
    EXPECT_TRUE(shown("Canvas/LevelSuccess1"));
    EXPECT_FALSE(shown("Canvas/LevelSuccess"));
    EXPECT_EQ(h.store().getInt("UnlockedLevels1"), 4);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 1) << "the career stays where it was";
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 500);

    ASSERT_TRUE(h.press("Canvas/LevelSuccess1/NextStartScene"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting1"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::LevelCounter, 4);
    EXPECT_EQ(rival(), "Opponents/Auscat/EnemyRooster");
    winTheFight();
    EXPECT_TRUE(shown("Canvas/LevelSuccess1")) << "still the fight-only mode";
    EXPECT_FALSE(shown("Canvas/LevelSuccess"));
    EXPECT_EQ(h.store().getInt("UnlockedLevels1"), 5);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 1);
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 1000);

    ASSERT_TRUE(h.press("Canvas/LevelSuccess1/Home"));
    ASSERT_TRUE(h.reachScene("MainMenu"));
    h.frames(1);
    EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/PrivacyDialog"));
    EXPECT_FALSE(shown("Canvas/Loading"));
}

// After a win, giving the next fight up pays nothing and shows only the failure panel.
TEST_F(GameFlowTest, AGiveUpAfterAWinPaysNothingAndShowsTheFailure) {
    launchToTheMenu();
    ASSERT_TRUE(h.press("Canvas/FightOnly"));
    ASSERT_TRUE(h.reachScene("LevelSelection"));
    h.frames(1);
    ASSERT_TRUE(h.press("Canvas/Levels/Level1"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting1"));
    h.frames(1);
    winTheFight();
    int balance = h.store().getInt("ToatlEarning");

    ASSERT_TRUE(h.press("Canvas/LevelSuccess1/NextStartScene"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting1"));
    h.frames(1);
    ASSERT_TRUE(h.press("Canvas/Controls/Pause"));
    EXPECT_FALSE(h.press("Canvas/Rivals/UKCat")) << "no second cat, paused or not";
    EXPECT_EQ(awakeRivals(), 1);
    ASSERT_TRUE(h.press("Canvas/PauseScreen/GiveUp"));
    ASSERT_TRUE(h.reachScene("GameOver"));
    h.seconds(2);
    EXPECT_EQ(h.store().getInt("ToatlEarning"), balance);
    EXPECT_TRUE(shown("Canvas/LevelFail1"));
    EXPECT_FALSE(shown("Canvas/LevelSuccess1"));
    EXPECT_FALSE(shown("Canvas/LevelSuccess"));
    EXPECT_EQ(h.store().getInt("UnlockedLevels1"), 4);
    EXPECT_EQ(wf::Time::timeScale(), 1.0f);

    ASSERT_TRUE(h.press("Canvas/LevelFail1/Restart1"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting1"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::LevelCounter, 4) << "the same level again";
    EXPECT_EQ(awakeRivals(), 1);
}

// The last mission repeats: its fight can be won (blows still take health at level 18), the
// level stays 18 while the career's key grows, and the farm comes back without that cat.
TEST_F(GameFlowTest, MissionEighteensFightIsWonAndTheMissionRepeats) {
    h.store().setInt("Firsttimeshow", 1);
    h.store().setInt("UnlockedLevels", 18);
    ASSERT_TRUE(h.load("MainMenu"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::LevelCounter, 18);
    ASSERT_TRUE(h.press("Canvas/Continue"));
    ASSERT_TRUE(h.reachScene("Gameplay"));
    h.frames(1);
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));  // nothing is left to build
    ASSERT_TRUE(shown("Cats/UKCat"));
    ASSERT_TRUE(walkInto("Cats/UKCat/Target"));
    ASSERT_TRUE(h.press("Canvas/Wheel/SpinButton"));
    ASSERT_TRUE(h.reachScene("PlayerSelection", 30));
    h.frames(1);
    ASSERT_TRUE(h.press("Canvas/PlayButton"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting"));
    h.frames(1);
    EXPECT_EQ(rival(), "Opponents/UKCat/EnemyRooster");
    winTheFight();
    EXPECT_TRUE(shown("Canvas/LevelSuccess"));
    EXPECT_EQ(StaticVariables::LevelCounter, 18);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 19);

    nextMission(18);
    EXPECT_FALSE(shown("Cats/UKCat"));
}

// The whole career in one run, as a new player plays it: missions 1 to 18 in order, each through
// the game's own buttons (build, objective, cat, wheel, roster, fight, results, Next). Per mission
// the coins, the career's level key, the farm part the mission builds and the beaten cat gone
// from the farm. On the way the career is lost twice and taken up again with "Try again": a
// farm mission's clock runs out, and a fight is lost by declining the continue offer.
TEST_F(GameFlowTest, TheWholeCareerFromMissionOneToEighteenWithTwoLossesRecovered) {
    struct Mission {
        int mission;
        const char* cat;         // the cat met on this mission (all are back on mission 18)
        std::vector<int> built;  // the farm parts the mission's build shows
        const char* loss;        // "clock", "fight" or null: how this mission is lost first
    };
    const Mission missions[] = {
        {3, "PakCat", {}, nullptr},          {4, "Auscat", {8, 12, 13, 14}, "clock"},
        {5, "UAECat", {0}, nullptr},         {6, "IndiaCat", {1}, "fight"},
        {7, "RussianCat", {9}, nullptr},     {8, "UKCat", {2}, nullptr},
        {9, "USACat", {10}, nullptr},        {10, "ChinaCat", {3}, nullptr},
        {11, "BrazilCat", {11}, nullptr},    {12, "GermanyCat", {4}, nullptr},
        {13, "EgyptCat", {}, nullptr},       {14, "FranceCat", {5}, nullptr},
        {15, "IranCat", {}, nullptr},        {16, "ItalyCat", {6}, nullptr},
        {17, "SouthKoreaCat", {7}, nullptr}, {18, "PakCat", {}, nullptr},
    };
    auto coins = [&] { return h.store().getInt("ToatlEarning"); };
    auto part = [&](int i) { return shown("Farm/Part" + std::to_string(i)); };

    launchToTheMenu();
    ASSERT_TRUE(h.press("Canvas/NewGame"));
    ASSERT_TRUE(h.press("Canvas/NewGameDialogue/Panel/Yes"));
    ASSERT_TRUE(h.reachScene("Gameplay"));
    h.frames(1);

    // Mission 1: the coins, then the target.
    ASSERT_NO_FATAL_FAILURE(playMissionOne());
    h.seconds(2);
    EXPECT_EQ(coins(), 6 * 10 + 1000 + 1000);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 2);
    nextMission(2);

    // Mission 2: the pickup from the dealer, driven to the destination.
    ASSERT_NO_FATAL_FAILURE(playMissionTwo());
    int before = coins();  // with the coins picked up on the way
    h.seconds(2);
    EXPECT_EQ(coins(), before + 1000);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 3);
    nextMission(3);

    for (const Mission& m : missions) {
        SCOPED_TRACE(m.mission);
        const std::string cat = std::string("Cats/") + m.cat;
        // The farm so far: every part built on an earlier mission stands, except the three
        // small parts 9 to 11, which missions 13, 15 and 18 leave out.
        bool smallPartsOut = m.mission == 13 || m.mission == 15 || m.mission == 18;
        for (const Mission& earlier : missions) {
            if (earlier.mission >= m.mission) break;
            for (int p : earlier.built)
                EXPECT_EQ(part(p), !(smallPartsOut && p >= 9 && p <= 11))
                    << "part " << p << " from mission " << earlier.mission;
        }
        const char* loss = m.loss;
        bool retried = false;
        for (;;) {
            ASSERT_EQ(StaticVariables::LevelCounter, m.mission);
            ASSERT_EQ(h.store().getInt("UnlockedLevels"), m.mission);
            ASSERT_TRUE(shown(cat)) << "the mission's cat waits on the farm";
            int balance = coins();
            if (retried && !m.built.empty()) {
                // Paid on the first try: the stage stands and is not offered again.
                EXPECT_FALSE(shown("Canvas/BuildDialogue"));
                for (int p : m.built) EXPECT_TRUE(part(p)) << "part " << p << " still built";
            }
            if (shown("Canvas/BuildDialogue")) {
                ASSERT_TRUE(h.press("Canvas/BuildDialogue/Build"));
                ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/Objective"); }, 9));
                EXPECT_EQ(coins(), balance - 500) << "the stage is paid";
                for (int p : m.built) EXPECT_TRUE(part(p)) << "part " << p << " built";
                balance = coins();
            }
            ASSERT_TRUE(h.press("Canvas/Objective/Ok"));

            if (loss && std::string(loss) == "clock") {
                // Nothing done until the clock runs out: the results show the failure and pay
                // nothing. (The clock is moved to its last seconds rather than waited out.)
                MainScript::targetTime = 2;
                ASSERT_TRUE(h.reachScene("GameOver", 5));
                h.seconds(2);
                EXPECT_TRUE(shown("Canvas/LevelFail"));
                EXPECT_FALSE(shown("Canvas/LevelSuccess"));
                EXPECT_EQ(coins(), balance);
                EXPECT_EQ(h.store().getInt("UnlockedLevels"), m.mission);
                ASSERT_TRUE(h.press("Canvas/LevelFail/Restart"));
                ASSERT_TRUE(h.reachScene("Gameplay"));
                h.frames(1);
                EXPECT_EQ(wf::Time::timeScale(), 1.0f);
                loss = nullptr;
                retried = true;
                continue;  // the same mission again, its stage kept
            }

            ASSERT_TRUE(walkInto(cat + "/Target"));
            EXPECT_EQ(h.store().getString(m.cat), m.cat);
            ASSERT_TRUE(h.press("Canvas/Wheel/SpinButton"));
            ASSERT_TRUE(h.reachScene("PlayerSelection", 30));
            int bet = h.store().getInt("Bet");
            EXPECT_GT(bet, 0);
            balance = coins();
            h.frames(1);
            ASSERT_TRUE(h.press("Canvas/PlayButton"));
            ASSERT_TRUE(h.reachScene("Gameplayfighting"));
            h.frames(1);
            ASSERT_EQ(rival(), "Opponents/" + std::string(m.cat) + "/EnemyRooster");

            if (loss) {
                // Knocked out with coins to pay: the offer opens, the player declines it.
                ASSERT_TRUE(h.runUntil([&] { return health("PlayerCat") <= 0; }, 60));
                ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/SpecialOffer"); }, 4));
                ASSERT_TRUE(shown("Canvas/SpecialOffer/SpendMoney"));
                ASSERT_TRUE(h.press("Canvas/SpecialOffer/GiveUp"));
                ASSERT_TRUE(h.reachScene("GameOver", 2));
                h.seconds(2);
                EXPECT_TRUE(shown("Canvas/LevelFail"));
                EXPECT_FALSE(shown("Canvas/LevelSuccess"));
                EXPECT_EQ(coins(), balance) << "a lost fight pays nothing and costs nothing";
                EXPECT_EQ(h.store().getString(m.cat), "null");
                EXPECT_EQ(h.store().getInt("UnlockedLevels"), m.mission);
                ASSERT_TRUE(h.press("Canvas/LevelFail/Restart"));
                ASSERT_TRUE(h.reachScene("Gameplay"));
                h.frames(1);
                EXPECT_EQ(wf::Time::timeScale(), 1.0f);
                loss = nullptr;
                retried = true;
                continue;
            }

            winTheFight();
            EXPECT_TRUE(shown("Canvas/LevelSuccess"));
            EXPECT_FALSE(shown("Canvas/LevelFail"));
            EXPECT_EQ(coins(), balance + bet + 500);
            EXPECT_EQ(h.store().getInt(m.cat), 1);
            EXPECT_EQ(h.store().getInt("UnlockedLevels"), m.mission + 1);
            break;
        }
        nextMission(std::min(m.mission + 1, 18));
        // Once all fifteen are beaten (after mission 17) they all come back for the last,
        // repeating mission.
        EXPECT_EQ(shown(cat), m.mission >= 17) << "the beaten cat is gone from the farm";
    }
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 19);
    EXPECT_EQ(h.store().getInt("UnlockedLevels1"), 0) << "the fight-only mode stays untouched";
}

}  // namespace
