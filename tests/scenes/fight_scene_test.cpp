/*
 * Plays the fight scenes of both modes against one pending opponent and checks how a fight can
 * end: won, lost, bought back, given up or left. SetUp writes what the farm would have left
 * behind, the opponent's name under its own key and the bet, and start() loads the scene of the
 * current parameter. Health is read from the fill of the two health bars, and strikes are timed by
 * the distance between the cats. The outcome is then read from the store, where the results screen
 * finds it. The time scale is global, so the tests that freeze or slow the fight also check that
 * it is released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/CountryTable.h"
#include "core/HealthBar.h"
#include "core/StaticVariables.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/Figure.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/Shape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

constexpr const char* kRival = "Opponents/UKCat/EnemyRooster";  // slot 5

// The shipped fight scenes (both modes) with the UK cat pending, as the mission's marker leaves it.
class FightSceneTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // These members are static and would otherwise keep the values of the test before; the win
        // below, for one, leaves LevelCounter at 4.
        StaticVariables::LevelCounter = 3;
        StaticVariables::islevellocked = false;
        StaticVariables::selectedRooster = 0;
        StaticVariables::enemy1attack = false;
        auto& network = wf::adsdk::PlacementAdNetwork::instance();
        network.reset();
        network.setSettings(wf::adsdk::PlacementAdNetwork::Settings{});  // never initialises
        h.store().setString("UKCat", "UKCat");
        h.store().setInt("Bet", 200);
        h.store().setInt("UnlockedLevels", 3);
    }
    void start() { ASSERT_TRUE(h.load(GetParam())); }

    // The fill amount is the health itself, from 1 for a full bar down to 0 for a knock-out.
    float playerHealth() { return HealthBar::of(*h.object("PlayerCat"))->fillAmount(); }
    float rivalHealth() { return HealthBar::of(*h.object(kRival))->fillAmount(); }
    float distance() {
        return wf::Vec3::distance(h.object("PlayerCat")->transform().position(),
                                  h.object(kRival)->transform().position());
    }
    bool shown(const char* path) { return h.object(path)->activeInHierarchy(); }
    double now() { return h.engine().time().time; }
    bool inScene(const char* name) { return h.sceneName() == name; }

    wf::test::SceneHarness h;
};

TEST_P(FightSceneTest, SetUpWakesOnlyThePendingOpponentAndShowsCoinsAndBet) {
    h.store().setInt("ToatlEarning", 320);
    start();
    h.frames(1);
    EXPECT_TRUE(shown(kRival));
    // The rooster of each opponent has this same name, so the search finds the right one only
    // while the others are inactive.
    EXPECT_EQ(h.engine().find("EnemyRooster"), h.object(kRival)) << "the offer finds it by name";
    EXPECT_FALSE(shown("Opponents/PakCat/EnemyRooster"));
    // The player is placed by the slot of the opponent, not by the number of the chosen fighter.
    EXPECT_EQ(h.object("PlayerCat")->transform().position(),
              h.object("Spots/Spot5")->transform().position());
    EXPECT_EQ(h.get<wf::Text>("Canvas/Coins")->text, " 320");
    EXPECT_EQ(h.get<wf::Text>("Canvas/Bet")->text, " 200");
}

// At level 3 a strike takes a tenth of the bar, so the tenth one must end the fight and the ninth
// must not. The loop waits for each strike to land before it throws the next.
TEST_P(FightSceneTest, TenStrikesWinAtLevelThreeAndTheResultsPayTheBet) {
    start();
    const char* buttons[] = {"Canvas/Controls/Punch", "Canvas/Controls/Kick",
                             "Canvas/Controls/Headbutt"};
    for (int strike = 1; strike <= 10; ++strike) {
        SCOPED_TRACE(strike);
        // Strike as the opponent comes in again, before its own hands can reach. (A strike
        // thrown while the last one is still in contact would be put away with it.)
        ASSERT_TRUE(h.runUntil([&] { return distance() > 2.5f; }, 5));
        ASSERT_TRUE(h.runUntil([&] { return distance() <= 2.3f; }, 5));
        float before = rivalHealth();
        // The remainder makes the buttons take turns, starting with Kick for strike 1, so Punch,
        // Kick and Headbutt are all shown to cost the rival health.
        ASSERT_TRUE(h.press(buttons[strike % 3]));
        ASSERT_TRUE(h.runUntil([&] { return rivalHealth() < before; }, 2));
    }
    EXPECT_EQ(rivalHealth(), 0.0f);
    EXPECT_GT(playerHealth(), 0.0f);
    double knockedOut = now();

    ASSERT_TRUE(h.runUntil([&] { return inScene("GameOver"); }, 7));
    EXPECT_NEAR(now() - knockedOut, 5.0, 0.1);
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 1);
    EXPECT_EQ(h.store().getInt("UKCat"), 1);
    // The number 1 is what the win leaves under the key. The name that marked the pending fight
    // now reads back empty, so the cat is no longer an open choice.
    EXPECT_EQ(h.store().getString("UKCat"), "");

    h.seconds(2);  // the counter runs out
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 700);
    EXPECT_EQ(StaticVariables::LevelCounter, 4);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 4);
    EXPECT_TRUE(shown("Canvas/LevelSuccess"));
}

TEST_P(FightSceneTest, KnockOutWithoutOfferLosesTheFightThreeSecondsLater) {
    // One coin less than the 100 the revival costs, and no video network either, so there is
    // nothing to offer and the loss follows by itself.
    h.store().setInt("ToatlEarning", 99);
    start();
    ASSERT_TRUE(h.runUntil([&] { return playerHealth() <= 0; }, 20));
    double knockedOut = now();
    ASSERT_TRUE(h.runUntil([&] { return inScene("GameOver"); }, 5));
    EXPECT_NEAR(now() - knockedOut, 3.0, 0.1);
    EXPECT_EQ(h.store().getInt("TimesUp"), 2);
    // A loss leaves the text "null" and not the number 1, so this cat counts as unbeaten and can
    // be met again.
    EXPECT_EQ(h.store().getString("UKCat"), "null");
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 99);
    h.seconds(1);
    EXPECT_TRUE(shown("Canvas/LevelFail"));
    EXPECT_FALSE(shown("Canvas/LevelFail1"));
}

// With exactly the price in the purse the offer must open, stop the fight and wait. Paying gives
// back half a bar to the player alone, takes all 100 coins and sets the time scale to one again
// within the press itself.
TEST_P(FightSceneTest, PayingTheOfferRevivesWithHalfABar) {
    h.store().setInt("ToatlEarning", 100);
    start();
    ASSERT_TRUE(h.runUntil([&] { return playerHealth() <= 0; }, 20));
    float rivalBefore = rivalHealth();
    ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/SpecialOffer"); }, 4));
    EXPECT_EQ(wf::Time::timeScale(), 0.0f);
    EXPECT_FALSE(shown("Canvas/Controls"));
    EXPECT_FALSE(h.get<wf::Button>("Canvas/SpecialOffer/WatchVideo")->interactable);
    // The time scale is zero, so these frames must not bring the end of the fight that three
    // seconds of running time would.
    h.frames(30);
    EXPECT_TRUE(inScene(GetParam())) << "the offer waits for the player";

    auto* rivalFigure = h.get<wf::Figure>(std::string(kRival) + "/Body");
    EXPECT_EQ(rivalFigure->heldPose(), "victory") << "the rival cheers over the fallen player";
    ASSERT_TRUE(h.press("Canvas/SpecialOffer/SpendMoney"));
    EXPECT_EQ(playerHealth(), 0.5f);
    EXPECT_EQ(rivalHealth(), rivalBefore);
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 0);
    EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    EXPECT_FALSE(shown("Canvas/SpecialOffer"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    EXPECT_EQ(h.object("PlayerCat")->tag(), "Player");
    // The press has already revived the player, but the rival changes its pose on its own update,
    // which needs a frame.
    h.frames(1);
    EXPECT_EQ(rivalFigure->heldPose(), "") << "and fights on once the player is back up";
    EXPECT_FALSE(shown("Canvas/KnockOut"));

    // The fight goes on: the opponent strikes again.
    ASSERT_TRUE(h.runUntil([&] { return playerHealth() < 0.5f; }, 5));
    EXPECT_TRUE(inScene(GetParam()));
}

// Declining the offer takes the loss: the fight ends as a knock-out without an offer would,
// nothing is paid, and the results screen opens unfrozen.
TEST_P(FightSceneTest, GivingUpAtTheOfferLosesTheFightWithoutPaying) {
    h.store().setInt("ToatlEarning", 100);
    start();
    ASSERT_TRUE(h.runUntil([&] { return playerHealth() <= 0; }, 20));
    ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/SpecialOffer"); }, 4));
    ASSERT_TRUE(h.press("Canvas/SpecialOffer/GiveUp"));
    EXPECT_FALSE(shown("Canvas/SpecialOffer"));
    h.frames(1);
    EXPECT_TRUE(inScene("GameOver"));
    // The scale outlives the scene. If it were left at the offer's zero, the counter on the
    // results screen would not run.
    EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    EXPECT_EQ(h.store().getInt("TimesUp"), 2);
    EXPECT_EQ(h.store().getString("UKCat"), "null");
    h.seconds(1);
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 100);
    EXPECT_TRUE(shown("Canvas/LevelFail"));
    EXPECT_FALSE(shown("Canvas/LevelSuccess"));
}

TEST_P(FightSceneTest, TheOfferVideoRevivesAtOnceAndPaysByTheFightScreenWhenWatched) {
    auto& network = wf::adsdk::PlacementAdNetwork::instance();
    wf::adsdk::PlacementAdNetwork::Settings ready;
    ready.initialises = true;
    // The settings are put in before the scene is loaded, so the offer finds a network that can
    // show a video.
    network.setSettings(ready);
    h.store().setInt("ToatlEarning", 0);
    start();
    ASSERT_TRUE(h.runUntil([&] { return playerHealth() <= 0; }, 20));
    ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/SpecialOffer"); }, 4));
    // Without coins the paid way is hidden, which leaves the video as the way back into the fight.
    EXPECT_FALSE(shown("Canvas/SpecialOffer/SpendMoney"));

    ASSERT_TRUE(h.press("Canvas/SpecialOffer/WatchVideo"));
    // The revival comes with the press, before the show is over. The coins below come only after
    // the workers are done and a frame has passed on their result.
    EXPECT_EQ(playerHealth(), 0.5f);
    EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    network.waitForWorkers();
    h.frames(1);
    EXPECT_TRUE(h.log().contains("rewared Player"));
    // The fight scene of the career pays 50 coins; the fight-only one pays nothing.
    EXPECT_EQ(h.store().getInt("ToatlEarning"),
              std::string(GetParam()) == "Gameplayfighting" ? 50 : 0);
}

// Whether a figure lies: from its chest to its head it runs more along the ground than up.
bool lying(wf::Figure& figure) {
    wf::Vec3 head, chest;
    wf::Quat unused;
    // A missing anchor is reported as a failure of its own, since the false returned here would
    // otherwise read as a cat that stands.
    if (!figure.anchor("head", head, unused) || !figure.anchor("chest", chest, unused)) {
        ADD_FAILURE() << "the figure has no head or chest anchor";
        return false;
    }
    // For a standing cat the offset might be 1.0 up and 0.2 along the ground, and 1.0 < 0.2 is
    // false. For a fallen one, 0.1 up and 0.5 along gives true. fabs covers a head that hangs
    // lower than the chest.
    wf::Vec3 d = head - chest;
    return std::fabs(d.y) < std::hypot(d.x, d.z);
}

// A knock-out is a moment of its own, whoever falls and whatever follows: a second or so of slow
// motion in real time, a banner, the fallen cat lying and the other cheering; neither the offer
// nor the results may cut it short, and both still come.
TEST_P(FightSceneTest, AKnockOutIsAMomentBeforeTheResults) {
    struct Case {
        const char* loser;
        const char* winner;
        const char* caption;
        const char* inStore;  // what the results screen is told
        bool crows;
    } cases[] = {
        {"PlayerCat", kRival, "You are down!", "TimesUp", false},
        {kRival, "PlayerCat", "You win!", "LevelSuccess", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loser);
        // Each case gets its own harness, because the first one ends on the results screen with
        // its outcome in the store.
        wf::test::SceneHarness fresh;  // no coins and no video: nothing to offer
        fresh.store().setString("UKCat", "UKCat");
        ASSERT_TRUE(fresh.load(GetParam()));
        fresh.frames(1);
        wf::Image* loserBar = HealthBar::of(*fresh.object(c.loser));
        auto* loser = fresh.get<wf::Figure>(std::string(c.loser) + "/Body");
        auto* winner = fresh.get<wf::Figure>(std::string(c.winner) + "/Body");
        EXPECT_FALSE(lying(*loser));
        // A strike takes far more than this hundredth, so the next one that lands ends the fight.
        // The knock-out still comes from a real blow and not from setting the bar.
        loserBar->setFillAmount(0.01f);  // one blow from the end
        auto gap = [&] {
            return wf::Vec3::distance(fresh.object("PlayerCat")->transform().position(),
                                      fresh.object(kRival)->transform().position());
        };
        bool playerStrikes = std::string(c.loser) == kRival;
        // A single strike may miss, so there are up to five tries. When the player is to win, each
        // try waits for the rival to step back and come in again; when the player is to lose,
        // waiting is enough.
        for (int tries = 0; tries < 5 && loserBar->fillAmount() > 0; ++tries) {
            if (playerStrikes) {
                ASSERT_TRUE(fresh.runUntil([&] { return gap() > 2.5f; }, 5));
                ASSERT_TRUE(fresh.runUntil([&] { return gap() <= 2.3f; }, 5));
                ASSERT_TRUE(fresh.press("Canvas/Controls/Punch"));
            }
            fresh.runUntil([&] { return loserBar->fillAmount() <= 0; }, 2);
        }
        ASSERT_LE(loserBar->fillAmount(), 0.0f);

        EXPECT_TRUE(fresh.object("Canvas/KnockOut")->activeInHierarchy());
        EXPECT_EQ(fresh.get<wf::Text>("Canvas/KnockOut/Caption")->text, c.caption);
        EXPECT_LT(wf::Time::timeScale(), 0.5f) << "slow motion";
        // Real time is used because the game's own clock runs slowly here, and a second on it
        // would last much longer.
        double knockedOut = fresh.engine().time().realtime;
        int crows = 0;  // since the blow (the scene crows once as it starts, too)
        // The backend's record holds all sounds since the scene began, so older ones are cut off
        // by time. The tenth of a second allowed before the noted moment takes in a crow started
        // by the blow itself.
        for (const wf::AudioEvent& e :
             dynamic_cast<wf::HeadlessAudioBackend&>(fresh.engine().service<wf::AudioBackend>())
                 .events())
            crows += e.what == "play" && e.clip == "Crow" && e.time > knockedOut - 0.1;
        EXPECT_EQ(crows, c.crows ? 1 : 0) << "a win crows";
        // A full second of real time, and the fight is still on screen.
        while (fresh.engine().time().realtime - knockedOut < 1.0) {
            fresh.frames(1);
            ASSERT_EQ(fresh.sceneName(), GetParam());
        }
        EXPECT_TRUE(lying(*loser));
        EXPECT_EQ(winner->heldPose(), "victory");
        // Slow motion must end within half a second after the full second above, and the banner
        // may stay a little longer. The results are awaited only after both.
        EXPECT_TRUE(fresh.runUntil([] { return wf::Time::timeScale() == 1.0f; }, 0.5f));
        EXPECT_TRUE(fresh.runUntil(
            [&] { return !fresh.object("Canvas/KnockOut")->activeInHierarchy(); }, 1.5f));
        EXPECT_TRUE(fresh.runUntil([&] { return fresh.sceneName() == "GameOver"; }, 8));
        EXPECT_NE(fresh.store().getInt(c.inStore), 0);
        // The scale is not part of the harness, so it is set back by hand before the next one is
        // created.
        wf::Time::setTimeScale(1);
    }
}

// The slow motion ends by itself, but never by undoing a pause taken in the middle of it.
TEST_P(FightSceneTest, APauseDuringTheKnockOutsSlowMotionHolds) {
    start();
    HealthBar::of(*h.object("PlayerCat"))->setFillAmount(0.01f);
    ASSERT_TRUE(h.runUntil([&] { return playerHealth() <= 0; }, 10));
    ASSERT_LT(wf::Time::timeScale(), 1.0f);
    ASSERT_TRUE(h.press("Canvas/Controls/Pause"));
    // Two seconds are longer than the slow motion lasts, so its end falls inside the pause. If
    // that end simply set the scale to one, the fight would go on behind the pause screen.
    h.seconds(2);
    EXPECT_EQ(wf::Time::timeScale(), 0.0f);
    EXPECT_TRUE(inScene(GetParam()));
    ASSERT_TRUE(h.press("Canvas/PauseScreen/Resume"));
    // Resuming leads to full speed and not back to the slow motion that the pause interrupted.
    EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    EXPECT_TRUE(h.runUntil([&] { return inScene("GameOver"); }, 5)) << "the loss still comes";
}

TEST_P(FightSceneTest, PauseAndSettingsFreezeTheFightAndTheirButtonsReleaseIt) {
    struct Case {
        const char* open;
        const char* panel;
        const char* close;
        bool logsPause;
    } cases[] = {
        {"Canvas/Controls/Pause", "Canvas/PauseScreen", "Canvas/PauseScreen/Resume", true},
        {"Canvas/Controls/SettingsButton", "Canvas/Settings", "Canvas/Settings/Ok", false},
    };
    start();
    h.seconds(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        // The log is cleared for each case, so the line written by the pause button cannot be
        // found again when the settings are opened.
        h.log().clear();
        ASSERT_TRUE(h.press(c.open));
        EXPECT_EQ(h.log().contains("Pause"), c.logsPause);
        EXPECT_EQ(wf::Time::timeScale(), 0.0f);
        EXPECT_TRUE(shown(c.panel));
        EXPECT_FALSE(shown("Canvas/Controls"));
        wf::Vec3 frozen = h.object(kRival)->transform().position();
        h.seconds(1);
        // An exact match is meant: with the scale at zero the rival may not move at all, even over
        // a second of frames.
        EXPECT_EQ(h.object(kRival)->transform().position(), frozen);
        EXPECT_FALSE(shown("Canvas/ControlsLegend/Keys")) << "the legend steps aside";
        ASSERT_TRUE(h.press(c.close));
        EXPECT_EQ(wf::Time::timeScale(), 1.0f);
        EXPECT_FALSE(shown(c.panel));
        EXPECT_TRUE(shown("Canvas/Controls"));
        h.seconds(0.2f);
        EXPECT_NE(h.object(kRival)->transform().position(), frozen) << "the opponent walks again";
        EXPECT_TRUE(shown("Canvas/ControlsLegend/Keys")) << "and comes back for its seconds";
    }
}

// The levels are pressed in the order 2, 4, 3, so each press has to change the level, both upwards
// and downwards.
TEST_P(FightSceneTest, QualityButtonsSetTheEngineLevel) {
    start();
    ASSERT_TRUE(h.press("Canvas/Controls/SettingsButton"));
    struct Case {
        const char* button;
        int level;
    } cases[] = {
        {"Canvas/Settings/Low", 2}, {"Canvas/Settings/High", 4}, {"Canvas/Settings/Medium", 3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(h.press(c.button));
        EXPECT_EQ(wf::QualitySettings::level(), c.level) << c.button;
    }
}

TEST_P(FightSceneTest, HomeFromThePauseLeavesWithTheTimeScaleStillZero) {
    // The farm is replaced by an empty scene, so nothing in it can touch the time scale before the
    // last check.
    h.addScene("Gameplay", [](wf::Scene&) {});
    start();
    ASSERT_TRUE(h.press("Canvas/Controls/Pause"));
    // The two modes part here: in the fight-only scene the press must find no button it can use,
    // and the test is over.
    if (std::string(GetParam()) == "Gameplayfighting1") {
        // The fight-only mode's arena has no way onto the career's farm.
        EXPECT_FALSE(h.press("Canvas/PauseScreen/Home"));
        return;
    }
    ASSERT_TRUE(h.press("Canvas/PauseScreen/Home"));
    EXPECT_EQ(h.store().getString("UKCat"), "null");
    h.frames(1);
    EXPECT_TRUE(inScene("Gameplay"));
    EXPECT_EQ(wf::Time::timeScale(), 0.0f);
}

// Giving up from the pause stores 3 under TimesUp, where a lost knock-out stores 2. Both free the
// cat again with the text "null".
TEST_P(FightSceneTest, GivingUpEndsTheFightAsALoss) {
    start();
    ASSERT_TRUE(h.press("Canvas/Controls/Pause"));
    ASSERT_TRUE(h.press("Canvas/PauseScreen/GiveUp"));
    h.frames(1);
    EXPECT_TRUE(inScene("GameOver"));
    EXPECT_EQ(h.store().getInt("TimesUp"), 3);
    EXPECT_EQ(h.store().getString("UKCat"), "null");
}

TEST_P(FightSceneTest, StartMenuFromThePauseLeavesWithTheTimeScaleBackAtOne) {
    h.addScene("StartScene", [](wf::Scene&) {});
    start();
    ASSERT_TRUE(h.press("Canvas/Controls/Pause"));
    ASSERT_TRUE(h.press("Canvas/PauseScreen/StartMenu"));
    // This is checked before the next frame, so the button itself must release the time and not
    // the scene that follows. Going home to the farm, in contrast, leaves the scale at zero.
    EXPECT_EQ(wf::Time::timeScale(), 1.0f);
    EXPECT_EQ(h.store().getString("UKCat"), "null");
    h.frames(1);
    EXPECT_TRUE(inScene("StartScene"));
    EXPECT_EQ(h.store().getInt("TimesUp"), 0) << "leaving is not a lost fight";
}

// The opponents and spots are listed by slot, which is not the roster's order: every country's
// key must wake that country's cat, and the chosen fighter must wear that country's skin.
TEST_P(FightSceneTest, EveryCountryWakesItsOwnCatAtItsOwnSpot) {
    for (const Country& c : CountryTable::byNumberOrder()) {
        SCOPED_TRACE(c.opponentKey);
        // The chosen fighter goes by the country's number while the spots go by its slot. Giving
        // both sides the same country shows up any place where the two orders are mixed.
        StaticVariables::selectedRooster = c.number;
        // A fresh store holds this one name and no other, so the opponent of the round before
        // cannot still be pending.
        wf::test::SceneHarness fresh;
        std::string key(c.opponentKey);
        fresh.store().setString(key, key);
        ASSERT_TRUE(fresh.load(GetParam()));
        for (const Country& other : CountryTable::byNumberOrder()) {
            std::string path = "Opponents/" + std::string(other.opponentKey) + "/EnemyRooster";
            ASSERT_NE(fresh.object(path), nullptr) << path;
            // Both loops walk the same table, so comparing addresses is enough to tell whether the
            // two entries are the same country.
            EXPECT_EQ(fresh.object(path)->activeSelf(), &other == &c) << path;
        }
        std::string rival = "Opponents/" + key + "/EnemyRooster";
        EXPECT_EQ(fresh.get<wf::Figure>(rival + "/Body")->material->name, c.skinMaterial);
        // The strikes above are thrown from 2.3 or closer. A rival that stopped farther away would
        // never come within that reach.
        EXPECT_LE(fresh.get<wf::NavMeshAgent>(rival)->stoppingDistance(), 2.3f);
        ASSERT_NE(HealthBar::of(*fresh.object(rival)), nullptr);
        for (const char* hand : {"/lefthand", "/righthand"})
            EXPECT_EQ(fresh.object(rival + hand)->tag(), "EnemyFoot") << hand;
        EXPECT_EQ(fresh.object("PlayerCat")->transform().position(),
                  fresh.object("Spots/Spot" + std::to_string(c.slot))->transform().position());
        EXPECT_EQ(fresh.get<wf::Figure>("PlayerCat/Body")->material->name, c.skinMaterial);
    }
    // The member is static, so the last country's number would otherwise stay chosen for the tests
    // that follow.
    StaticVariables::selectedRooster = 0;
}

// The parameter is the scene's name. Tests that behave differently in the two modes, such as the
// pay for the offer's video, compare it themselves.
INSTANTIATE_TEST_SUITE_P(BothModes, FightSceneTest,
                         ::testing::Values("Gameplayfighting", "Gameplayfighting1"));

}  // namespace
