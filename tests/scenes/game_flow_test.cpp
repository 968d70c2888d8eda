#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/objects/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/SceneHarness.h"

namespace {

void resetProcessValues() {
    StaticVariables::LevelCounter = 1;
    StaticVariables::islevellocked = false;
    StaticVariables::selectedRooster = 0;
    StaticVariables::enemy1attack = false;
    wf::Time::setTimeScale(1);  // needs an engine
}

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessValues();
        auto& network = wf::adsdk::PlacementAdNetwork::instance();
        network.reset();
        network.setSettings(wf::adsdk::PlacementAdNetwork::Settings{});  // never initialises
    }
    void TearDown() override {
        wf::adsdk::PlacementAdNetwork::instance().setSettings(std::nullopt);
        resetProcessValues();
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

    wf::test::SceneHarness h;
};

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

}  // namespace
