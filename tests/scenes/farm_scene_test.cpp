/*
 * Plays the farm scene mission by mission, from the first panel to the results or the roster, and
 * checks coins, visible objects and timings. start() stores the mission and the coins, loads the
 * scene and runs one frame; the tests then press buttons, steer through virtual axes and wait with
 * runUntil() for something to appear or vanish. Delays are measured on the engine's clock with a
 * small tolerance for whole frames. Results are read from the store, which outlives a scene
 * change, and the mission number and the mission clock are static, so a test may set them around a
 * load.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/CountryTable.h"
#include "core/StaticVariables.h"
#include "farm/ChangeMaterial.h"
#include "farm/MainScript.h"
#include "farm/Player.h"
#include "farm/PlayerCar.h"
#include "farm/Spin.h"
#include "frontend/AudioScript.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/Figure.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/kits/ArcadeCar.h"
#include "platform/kits/CarFollowCamera.h"
#include "platform/kits/FollowCamera.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Shape.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

// The shipped farm scene on a chosen mission, with the ad network never ready.
class FarmSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static members outlive a test, so the flag is cleared here and does not depend on which
        // test ran before.
        StaticVariables::islevellocked = false;
        auto& network = wf::adsdk::PlacementAdNetwork::instance();
        network.reset();
        network.setSettings(wf::adsdk::PlacementAdNetwork::Settings{});
        // The roster is another screen; the wheel only has to be able to ask for it.
        if (!h.engine().scenes().exists("PlayerSelection"))
            h.addScene("PlayerSelection", [](wf::Scene&) {});
    }
    // The mission and the coins must be in place before the load, and the single frame lets the
    // scene's scripts act on them. A test may call this several times: the harness and its store
    // stay the same, so whatever is not set here carries over from the round before. An assertion
    // that fails in here ends start() but not the calling test.
    void start(int mission, int coins) {
        StaticVariables::LevelCounter = mission;
        h.store().setInt("ToatlEarning", coins);
        h.store().setInt("PaidStage", 0);  // a first try: no stage of it paid for yet
        ASSERT_TRUE(h.load("Gameplay"));
        h.frames(1);
    }
    MainScript& main() { return *h.get<MainScript>("Main Camera"); }
    wf::GameObject& farmer() { return *h.object("Farmer"); }
    // An object counts as shown only if its parents are active too. The path must exist, since the
    // result of the lookup is used without a check.
    bool shown(const std::string& path) { return h.object(path)->activeInHierarchy(); }
    bool inScene(const char* name) { return h.sceneName() == name; }
    double now() { return h.engine().time().time; }
    int coins() { return h.store().getInt("ToatlEarning"); }
    void axis(const char* name, float v) {
        h.engine().service<wf::Input>().setVirtualAxis(name, v);
    }
    // Puts the walker `back` metres south of an object and walks it north into it.
    bool walkInto(const std::string& path, float back = 4) {
        wf::Vec3 p = h.object(path)->transform().position();
        farmer().transform().setPosition({p.x, 0, p.z - back});
        axis("Vertical", 1);
        // Being reached means that the object vanishes within three seconds. A false result is
        // useful as well: it tells that the walker arrived and nothing responded.
        bool reached = h.runUntil([&] { return !shown(path); }, 3);
        // The axis keeps its value until it is set again, so it is released here, or the walker
        // would go on north during the caller's next steps.
        axis("Vertical", 0);
        return reached;
    }

    wf::test::SceneHarness h;
};

// The walker starts in line with the coins and the target, so holding one axis collects all six
// coins on the way. The results screen must wait five seconds after the target is touched.
TEST_F(FarmSceneTest, MissionOneCoinsAndTargetPayAndTheResultsFollowFiveSecondsLater) {
    start(1, 0);
    EXPECT_EQ(h.get<wf::Text>("Canvas/ObjText")->text, "Go  and collect coins");
    EXPECT_TRUE(shown("Canvas/Character"));
    EXPECT_TRUE(shown("Canvas/Objective"));
    EXPECT_FALSE(shown("Canvas/Gameplaybuttons"));
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
    h.frames(1);
    EXPECT_TRUE(shown("Canvas/Gameplaybuttons"));

    axis("Vertical", 1);
    ASSERT_TRUE(h.runUntil([&] { return !shown("Objectives/Mission1Target"); }, 8));
    double touched = now();
    axis("Vertical", 0);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(shown("Coins/Coin" + std::to_string(i))) << i;
    ASSERT_TRUE(h.runUntil([&] { return inScene("GameOver"); }, 7));
    EXPECT_NEAR(now() - touched, 5.0, 0.05);
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 1);
    // Six coins at 10 each and 1000 for the target make 1060 from an empty purse.
    EXPECT_EQ(coins(), 6 * 10 + 1000);
}

// Covers the whole of mission 2: walking to the dealer, paying, the change to the car one second
// later, and the drive to the destination. Each delay is measured from the moment the object
// before it vanished.
TEST_F(FarmSceneTest, MissionTwoPaysTheDealerThenDrivesToTheDestination) {
    start(2, 1000);
    EXPECT_TRUE(shown("Canvas/Icons"));
    EXPECT_FALSE(shown("Level2/Destination"));
    EXPECT_EQ(farmer().transform().position(), h.object("Starts/Mission1")->transform().position());
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
    // Starting 15 back instead of 4 puts two coins on the path. The purse reaches 1020 before the
    // dealer takes 1000, which leaves the 20 expected below.
    ASSERT_TRUE(walkInto("Objectives/Dealer", 15));  // over two coins on the way
    double paid = now();
    EXPECT_TRUE(shown("Level2/Destination"));
    // With no parent, the marker cannot be hidden along with another object.
    EXPECT_EQ(h.object("DealerMarker")->transform().parent(), nullptr);

    ASSERT_TRUE(h.runUntil([&] { return !farmer().activeSelf(); }, 2));
    EXPECT_NEAR(now() - paid, 1.0, 0.05);
    EXPECT_EQ(coins(), 20) << "1000 + two coins - the pickup";
    auto* cam = h.object("Main Camera");
    // The two follow scripts sit on the same camera, so exactly one of them may be enabled; with
    // both on they would each try to place it.
    EXPECT_FALSE(cam->getComponent<wf::FollowCamera>()->enabled());
    EXPECT_TRUE(cam->getComponent<wf::CarFollowCamera>()->enabled());
    // On this mission the joystick object itself goes. When the car is bought from its offer, the
    // object stays and only its images are switched off.
    EXPECT_FALSE(shown("Canvas/Joystick"));
    EXPECT_TRUE(h.get<wf::Image>("CarControls/Accelerate")->enabled());

    axis("Vertical", 1);  // the driving keys now move the car
    ASSERT_TRUE(h.runUntil([&] { return !shown("Level2/Destination"); }, 12));
    double arrived = now();
    ASSERT_TRUE(h.runUntil([&] { return inScene("GameOver"); }, 2));
    EXPECT_NEAR(now() - arrived, 1.0, 0.05);
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 1);
    // The 20 left after the dealer and three coins at 10 make 50, so the car must collect coins
    // just as the walker does.
    EXPECT_EQ(coins(), 20 + 3 * 10) << "the road's three coins, by car";
}

// Hiding the idle walking stick at the switch must not let go of the key the player holds.
TEST_F(FarmSceneTest, AKeyHeldFromTheDealerOnDrivesTheCarToTheDestination) {
    start(2, 1000);
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
    // The axis is set once and not touched again. The car can only arrive if that value survives
    // the change from walking to driving.
    axis("Vertical", 1);
    ASSERT_TRUE(h.runUntil([&] { return !farmer().activeSelf(); }, 6));
    ASSERT_TRUE(h.runUntil([&] { return inScene("GameOver"); }, 15));
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 1);
}

// Follows a fight mission from the declined build to the roster. The meeting, the spin, the bet
// dialogue and the scene change must come in that order, with the last of them timed from the
// moment the wheel stops.
TEST_F(FarmSceneTest, MissionFiveMeetsTheUKCatSpinsForTheBetAndOpensTheRoster) {
    start(5, 0);
    ASSERT_TRUE(h.press("Canvas/BuildDialogue/Later"));
    ASSERT_TRUE(walkInto("Cats/UKCat/Target"));
    // Meeting a cat stores its own name under its own key. That is the mark by which the fight
    // scene knows which opponent is pending.
    EXPECT_EQ(h.store().getString("UKCat"), "UKCat");
    EXPECT_EQ(Player::instance->countryname, "UKCat");
    EXPECT_TRUE(shown("Canvas/Wheel"));
    EXPECT_FALSE(shown("Canvas/Gameplaybuttons"));

    auto* spin = h.get<Spin>("Canvas/Wheel/Disc");
    ASSERT_TRUE(h.press("Canvas/Wheel/SpinButton"));
    h.frames(1);
    ASSERT_TRUE(spin->spinning);
    // The turn lasts five seconds for each unit of randomTime, so a value of 2 gives 10 seconds.
    // The wait of 16 seconds below has room for values up to 3.
    float turn = static_cast<float>(spin->randomTime) * 5;
    double began = now();
    ASSERT_TRUE(h.runUntil([&] { return !spin->spinning; }, 16));
    double ended = now();
    EXPECT_NEAR(ended - began, turn, 0.05);
    // The item number is the one source for the prize, the stored bet, the caption and the angle
    // of the disc, so all of them are checked against it.
    int won = spin->prize[static_cast<size_t>(spin->itemNumber)];
    EXPECT_EQ(h.store().getInt("Bet"), won);
    EXPECT_EQ(h.get<wf::Text>("Canvas/Wheel/Result")->text, "Bet: " + std::to_string(won));
    // The disc makes whole turns before it stops, and fmod drops them. With an anglePerItem of 36,
    // for example, item 3 must rest at 108 degrees.
    float z = h.object("Canvas/Wheel/Disc")->transform().localEulerAngles().z;
    EXPECT_NEAR(std::fmod(z, 360.0f), spin->anglePerItem * static_cast<float>(spin->itemNumber),
                0.01f);

    ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/Wheel/BetDialogue"); }, 2));
    EXPECT_EQ(h.get<wf::Text>("Canvas/Wheel/BetDialogue/Opponent")->text, "UK");
    ASSERT_TRUE(h.runUntil([&] { return inScene("PlayerSelection"); }, 6));
    EXPECT_NEAR(now() - ended, 5.0, 0.05);
    EXPECT_TRUE(h.log().contains("scuess"));
}

TEST_F(FarmSceneTest, TimeOutShowsZeroAndFailsTheMission) {
    start(3, 0);
    // Mission 3 starts with more than four minutes on its clock, so the clock is cut short after
    // the load has set it.
    MainScript::targetTime = 0.5f;
    ASSERT_TRUE(h.runUntil([&] { return h.store().getInt("TimesUp") == 2; }, 2));
    EXPECT_EQ(h.get<wf::Text>("Canvas/TimeText")->text, "00:00");
    // The clock must stop at exactly zero. A last frame longer than the time left may not push it
    // below.
    EXPECT_EQ(MainScript::targetTime, 0.0f);
    // The scene change asked for at the time-out is in effect one frame later.
    h.frames(1);
    EXPECT_TRUE(inScene("GameOver"));
}

// Checks the pause twice, by the buttons and by the Escape key. Each time the clock must stand
// still exactly, and one second after resuming it must have lost one second, with nothing taken
// off for the time spent paused.
TEST_F(FarmSceneTest, PauseStopsTheClockAndResumeGoesOnFromThere) {
    start(3, 0);
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
    h.seconds(1);
    EXPECT_EQ(h.get<wf::Text>("Canvas/TimeText")->text, "04:08");
    ASSERT_TRUE(h.press("Canvas/Gameplaybuttons/Pause"));
    EXPECT_TRUE(h.log().contains("Pause1"));
    float paused = MainScript::targetTime;
    h.seconds(3);
    EXPECT_EQ(MainScript::targetTime, paused);
    ASSERT_TRUE(h.press("Canvas/PauseScreen/Resume"));
    h.seconds(1);
    EXPECT_NEAR(MainScript::targetTime, paused - 1, 0.05);

    // Escape does the same as the two buttons, one press each way.
    auto escape = [&] {
        auto& in = h.engine().service<wf::Input>();
        // The key is held for two frames and must still count as one press. If it acted on each
        // frame it is down, the second frame would undo the first.
        in.setKeyState("escape", true);
        h.frames(2);
        in.setKeyState("escape", false);
        h.frames(1);
    };
    escape();
    EXPECT_TRUE(shown("Canvas/PauseScreen"));
    paused = MainScript::targetTime;
    h.seconds(2);
    EXPECT_EQ(MainScript::targetTime, paused);
    escape();
    EXPECT_FALSE(shown("Canvas/PauseScreen"));
    h.seconds(1);
    EXPECT_NEAR(MainScript::targetTime, paused - 1, 0.05);
}

// The build runs on a timetable that starts at the button press: part 8 at once, three more parts
// at 1.5, 3 and 5 seconds, and the mission's objective at 7.
TEST_F(FarmSceneTest, MissionFourBuildShowsItsPartsOnTimeAndTakesThePrice) {
    start(4, 600);
    EXPECT_TRUE(shown("Canvas/BuildDialogue"));
    EXPECT_FALSE(shown("Canvas/Objective"));
    auto* crow = h.get<AudioScript>("Main Camera")->RoostercrowClickSource;
    ASSERT_TRUE(h.press("Canvas/BuildDialogue/Build"));
    double pressed = now();
    EXPECT_TRUE(shown("Farm/Part8"));
    EXPECT_TRUE(crow->isPlaying());
    EXPECT_TRUE(shown("Canvas/BuildBar"));
    EXPECT_FALSE(shown("Canvas/BuildDialogue"));
    auto* cam = h.object("Main Camera");
    EXPECT_FALSE(cam->getComponent<wf::FollowCamera>()->enabled());

    struct Step {
        const char* part;
        const char* decoration;
        double at;
    };
    // The times are measured from the press and not from the step before, so small delays do not
    // add up unseen. The wait of 3 seconds only has to cover the gap between two steps, which is
    // at most 2.
    for (Step s : {Step{"Farm/Part12", "strtcon/Decoration", 1.5},
                   Step{"Farm/Part13", "strt2con/Decoration", 3},
                   Step{"Farm/Part14", "strt4con/Decoration", 5}}) {
        SCOPED_TRACE(s.part);
        EXPECT_FALSE(shown(s.part));
        ASSERT_TRUE(h.runUntil([&] { return shown(s.part); }, 3));
        EXPECT_NEAR(now() - pressed, s.at, 0.05);
        EXPECT_FALSE(shown(s.decoration));
    }
    EXPECT_FALSE(crow->isPlaying());
    // The stage costs 500, so 100 of the 600 coins remain.
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(shown("Canvas/BuildBar")) << "full after 101 frames";
    EXPECT_EQ(h.get<wf::Image>("Canvas/BuildBar/Fill")->fillAmount(), 1.0f);

    ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/Objective"); }, 3));
    // The follow camera, switched off for the length of the build, must be on again when the
    // objective opens, or it would not track the walker.
    EXPECT_NEAR(now() - pressed, 7, 0.05);
    EXPECT_TRUE(cam->getComponent<wf::FollowCamera>()->enabled());
}

// A stage paid for and then lost to the clock: "Try again" brings the mission back with the
// stage standing and the build not offered (nor charged) a second time. Mission 4 builds with
// its own three steps, mission 10 with a stage of the table that also hides its site marker.
TEST_F(FarmSceneTest, TryingAgainAfterATimeOutKeepsThePaidStage) {
    struct Case {
        int mission;
        std::vector<int> parts;
        int hiddenMarker;  // -1 for none
    };
    // For both missions the purse starts at 600 and must read 100 after the build and again after
    // the second try.
    for (const Case& c : {Case{4, {8, 12, 13, 14}, -1}, Case{10, {3}, 3}}) {
        SCOPED_TRACE(c.mission);
        start(c.mission, 600);
        ASSERT_TRUE(h.press("Canvas/BuildDialogue/Build"));
        ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/Objective"); }, 9));
        ASSERT_EQ(coins(), 100);
        ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
        // The clock is cut only once the build is over and the objective is closed, so the loss
        // falls on a stage that is fully paid and standing.
        MainScript::targetTime = 0.5f;
        ASSERT_TRUE(h.reachScene("GameOver", 5));
        h.seconds(2);
        ASSERT_TRUE(shown("Canvas/LevelFail"));
        ASSERT_TRUE(h.press("Canvas/LevelFail/Restart"));
        ASSERT_TRUE(h.reachScene("Gameplay"));
        // start() is not used for the second try, because it would set PaidStage back to 0 and the
        // build would be offered again.
        h.frames(1);

        EXPECT_FALSE(shown("Canvas/BuildDialogue"));
        EXPECT_TRUE(shown("Canvas/Objective"));
        for (int p : c.parts) EXPECT_TRUE(shown("Farm/Part" + std::to_string(p))) << "part " << p;
        if (c.hiddenMarker >= 0) {
            EXPECT_FALSE(shown("Sites/Marker" + std::to_string(c.hiddenMarker)));
        }
        // A charge made by a delayed step of the build would show within these two seconds.
        h.seconds(2);
        EXPECT_EQ(coins(), 100) << "paid once";
    }
}

// The farm's board shows a picture from the start, and every texture the Scenery button can put
// on it names a picture that is shipped.
TEST_F(FarmSceneTest, TheBoardShowsAPictureAndTheSceneryButtonOnlyPicksShippedOnes) {
    start(1, 0);
    auto& resources = h.engine().resources();
    auto* board = h.get<wf::Shape>("Billboard");
    ASSERT_TRUE(board->material);
    EXPECT_NE(resources.load<wf::Picture>(board->material->texture), nullptr);
    h.object("Canvas/Settings")->setActive(true);  // the button starts with its panel
    h.frames(1);
    auto* scenery = h.get<ChangeMaterial>("Canvas/Settings/Scenery");
    ASSERT_FALSE(scenery->texture.empty());
    // The button sets one texture at a time, so a single press could miss a bad name. The list is
    // therefore checked in full, and a picture that loads but has no marks fails too.
    for (const std::string& name : scenery->texture) {
        auto picture = resources.load<wf::Picture>(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_FALSE(picture->marks.empty()) << name;
    }
    scenery->changeTexture();
    EXPECT_NE(resources.load<wf::Picture>(board->material->texture), nullptr);
}

// Compares all 15 parts and 8 markers with the expected sets in both directions, so a part shown
// too early fails just like one that is absent. From mission 13 to 14 the farm gains parts 9, 10
// and 11 and marker 5.
TEST_F(FarmSceneTest, MissionsThirteenAndFourteenRestoreTheirFarm) {
    struct Case {
        int mission;
        std::set<int> parts;
        std::set<int> markers;
    };
    for (const Case& c : {Case{13, {0, 1, 2, 3, 4, 8, 12, 13, 14}, {}},
                          Case{14, {0, 1, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14}, {5}}}) {
        SCOPED_TRACE(c.mission);
        start(c.mission, 0);
        for (int p = 0; p < 15; ++p)
            EXPECT_EQ(shown("Farm/Part" + std::to_string(p)), c.parts.count(p) == 1)
                << "part " << p;
        for (int m = 0; m < 8; ++m)
            EXPECT_EQ(shown("Sites/Marker" + std::to_string(m)), c.markers.count(m) == 1)
                << "marker " << m;
    }
}

// A cat's key holds either the number 1 once it is beaten or its name while a fight with it is
// pending. A pending name found when the farm loads means the fight was left, so it becomes the
// text "null" and the cat can be met again.
TEST_F(FarmSceneTest, DefeatedCatStaysHiddenAndAnAbandonedChoiceIsFreedAgain) {
    h.store().setInt("UKCat", 1);
    h.store().setString("PakCat", "PakCat");
    start(6, 0);
    EXPECT_FALSE(shown("Cats/UKCat"));
    EXPECT_TRUE(shown("Cats/PakCat"));
    EXPECT_EQ(h.store().getString("PakCat"), "null");
    EXPECT_EQ(h.store().getInt("LevelSuccess"), 0);
}

// Every fight mission can be started: its first panel closes, a cat still free is met, the
// wheel stores a bet and the roster follows. On the last mission every cat has been beaten on the
// way there, and all of them are free again.
TEST_F(FarmSceneTest, EveryFightMissionReachesTheRoster) {
    static const char* const kCats[] = {"PakCat",     "Auscat",     "UAECat",       "IndiaCat",
                                        "RussianCat", "UKCat",      "USACat",       "ChinaCat",
                                        "BrazilCat",  "GermanyCat", "EgyptCat",     "FranceCat",
                                        "IranCat",    "ItalyCat",   "SouthKoreaCat"};
    // Mission 3 goes with the first cat of the list, so mission m meets number m - 3: mission 5
    // meets number 2, UAECat, and mission 17 the last, number 14. Mission 18 would point past the
    // end of the list, so it has its own case here and in the checks below.
    for (int mission = 3; mission <= 18; ++mission) {
        SCOPED_TRACE(mission);
        // The cats of the missions before this one are beaten (all fifteen by mission 18).
        for (int i = 0; i < 15; ++i)
            h.store().setInt(kCats[i], i < mission - 3 || mission == 18 ? 1 : 0);
        start(mission, 0);
        const char* closer =
            shown("Canvas/BuildDialogue") ? "Canvas/BuildDialogue/Later" : "Canvas/Objective/Ok";
        ASSERT_TRUE(h.press(closer));
        // Declining a build may open the objective, which has to be closed as well. On missions
        // without a build the first press has already closed it.
        if (shown("Canvas/Objective")) {
            ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
        }
        const char* cat = kCats[mission == 18 ? 0 : mission - 3];
        // For mission 18 the comparison i >= 15 would expect all the cats to be hidden, though
        // they are free again, so that mission is tested first.
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(shown(std::string("Cats/") + kCats[i]), mission == 18 || i >= mission - 3)
                << kCats[i];
        ASSERT_TRUE(walkInto(std::string("Cats/") + cat + "/Target"));
        EXPECT_EQ(h.store().getString(cat), cat);
        ASSERT_TRUE(h.press("Canvas/Wheel/SpinButton"));
        // The wait has to cover the spin itself and the five seconds between the wheel's stop and
        // the roster.
        ASSERT_TRUE(h.runUntil([&] { return inScene("PlayerSelection"); }, 25));
        EXPECT_GT(h.store().getInt("Bet"), 0);
    }
}

// A farm scene that lost a part, a site marker, a decoration holder and the name of a cat: one
// line names each, and mission 10 still restores, builds over the gap and meets its cats.
TEST_F(FarmSceneTest, MissingFarmPiecesAreNamedOnceAndTheMissionPlaysOn) {
    // start() cannot be used here, because it runs a frame after the load. The pieces must be
    // taken away between the load and that first frame, before the scripts look for them.
    StaticVariables::LevelCounter = 10;
    h.store().setInt("ToatlEarning", 600);
    ASSERT_TRUE(h.load("Gameplay"));
    main().constructionprocess[3] = {};      // the part this mission builds
    main().constructionechievement[3] = {};  // the marker it shows and the build hides
    h.object("strt2con")->setName("strt2con (old)");
    h.object("Cats/UKCat")->setName("UkCat");
    h.frames(1);

    for (const char* line :
         {"MainScript: farm part 3 is missing", "MainScript: farm marker 3 is missing",
          "MainScript: no strt2con in the scene", "MainScript: the cat UKCat is named UkCat"})
        EXPECT_EQ(h.log().count(line), 1) << line;
    EXPECT_TRUE(shown("Farm/Part10")) << "the rest of the farm is restored";

    ASSERT_TRUE(h.press("Canvas/BuildDialogue/Build"));
    // The price of 500 is taken although the part it pays for is an empty slot, and the later
    // steps of the build must still lead to the objective.
    h.seconds(4);
    EXPECT_EQ(coins(), 100);
    ASSERT_TRUE(h.runUntil([&] { return shown("Canvas/Objective"); }, 4));
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
    // The names are matched letter by letter, so UkCat is not UKCat: the target stays in view and
    // the walk runs out of time.
    EXPECT_FALSE(walkInto("Cats/UkCat/Target")) << "no country goes by that name";
    EXPECT_FALSE(shown("Canvas/Wheel"));
    ASSERT_TRUE(walkInto("Cats/PakCat/Target"));
    EXPECT_TRUE(shown("Canvas/Wheel"));
    // The build has used the empty slot since the first count, and that must not have added a
    // second line.
    EXPECT_EQ(h.log().count("MainScript: farm part 3 is missing"), 1) << "said once, not per use";
}

// With no cat marked as beaten in the store, it can only be the mission number that hides them.
TEST_F(FarmSceneTest, CatsStayAwayOnTheFirstTwoMissions) {
    start(2, 0);
    for (const char* cat : {"Cats/PakCat", "Cats/UKCat", "Cats/SouthKoreaCat"})
        EXPECT_FALSE(shown(cat)) << cat;
}

// Every country's cat on the farm is drawn as a cat figure in that country's skin.
TEST_F(FarmSceneTest, EachCatWearsItsCountrysSkin) {
    // On mission 3 no cat has been beaten yet, so each country's cat is in view and can be checked
    // in a single load.
    start(3, 0);
    for (const Country* c : CountryTable::bySlotOrder()) {
        std::string path = "Cats/" + std::string(c->opponentKey);
        SCOPED_TRACE(path);
        auto* figure = h.get<wf::Figure>(path + "/Cat");
        ASSERT_TRUE(figure);
        EXPECT_TRUE(shown(path + "/Cat"));
        // This compares the material itself and not its name, so it relies on the resources
        // handing out one shared object for a name.
        EXPECT_EQ(figure->material, h.engine().resources().load<wf::Material>(
                                        "Materials/" + std::string(c->skinMaterial)));
        EXPECT_FALSE(figure->parts().empty());
    }
}

// Each payment is taken at exactly its price and refused one coin short.
TEST_F(FarmSceneTest, PaymentsAtThePriceAndOneCoinShort) {
    struct Case {
        const char* what;
        int mission;
        int coins;
        int after;
    };
    // The prices are 1000 for the dealer, 500 for the build and 100 for the car. The last field
    // also tells whether the payment went through: it is 0 when the price was met exactly, and
    // otherwise it equals the untouched purse.
    for (const Case& c :
         {Case{"dealer", 2, 1000, 0}, Case{"dealer", 2, 999, 999}, Case{"build", 5, 500, 0},
          Case{"build", 5, 499, 499}, Case{"car offer", 3, 100, 0}, Case{"car offer", 3, 99, 99}}) {
        SCOPED_TRACE(std::string(c.what) + " with " + std::to_string(c.coins));
        start(c.mission, c.coins);
        std::string what = c.what;
        if (what == "dealer") {
            wf::Vec3 p = h.object("Objectives/Dealer")->transform().position();
            farmer().transform().setPosition({p.x, 0, p.z});
            // The walker leaves for the car one second after paying, so 1.2 seconds are enough to
            // see both the payment and the departure, or neither.
            h.seconds(1.2f);
            EXPECT_EQ(shown("Objectives/Dealer"), c.after != 0);
            EXPECT_EQ(farmer().activeSelf(), c.after != 0) << "drives off only once paid";
        } else if (what == "build") {
            ASSERT_TRUE(h.press("Canvas/BuildDialogue/Build"));
            h.seconds(1);
            EXPECT_EQ(shown("Canvas/BuildDialogue"), c.after != 0);
        } else {
            ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
            wf::Vec3 p = h.object("Car")->transform().position();
            // The walker is put beside the car, within touching distance, and gets a few frames
            // for the contact to open the offer.
            farmer().transform().setPosition({p.x + 1.5f, 0, p.z});
            h.frames(3);
            EXPECT_TRUE(PlayerCar::instance->iscarEnter);
            ASSERT_TRUE(shown("Canvas/CarOffer"));
            ASSERT_TRUE(h.press("Canvas/CarOffer/Pay"));
            EXPECT_EQ(shown("Canvas/CarKeys"), c.after == 0);
        }
        EXPECT_EQ(coins(), c.after);
    }
}

// Goes through one full ride: paying, entering, driving and getting out. Entering hides the walker
// and swaps the walking controls for the driving ones, and leaving must undo both at the place
// where the car now stands.
TEST_F(FarmSceneTest, PaidCarDrivesAndLeavingItWalksOnFromWhereItStands) {
    start(3, 300);
    ASSERT_TRUE(h.press("Canvas/Objective/Ok"));
    wf::Vec3 p = h.object("Car")->transform().position();
    farmer().transform().setPosition({p.x + 1.5f, 0, p.z});
    h.frames(3);
    ASSERT_TRUE(h.press("Canvas/CarOffer/Pay"));
    ASSERT_TRUE(h.press("Canvas/CarKeys/Enter"));
    EXPECT_FALSE(farmer().activeSelf());
    EXPECT_TRUE(shown("Canvas/Joystick")) << "only its images go";
    EXPECT_FALSE(h.get<wf::Image>("Canvas/Joystick/Pad")->enabled());
    axis("Vertical", 1);
    h.seconds(2);
    // The axis is released before the car's position is noted, so the walker does not set off and
    // the car gets no more drive after the exit.
    axis("Vertical", 0);
    wf::Vec3 parked = h.object("Car")->transform().position();
    EXPECT_GT(parked.z, p.z + 5);
    ASSERT_TRUE(h.press("Canvas/CarKeys/Exit"));
    EXPECT_TRUE(farmer().activeSelf());
    EXPECT_TRUE(shown("Farmer/Body"));
    EXPECT_NEAR(farmer().transform().position().z, parked.z, 0.01f);
    EXPECT_TRUE(h.get<wf::Image>("Canvas/Joystick/Pad")->enabled());
    EXPECT_FALSE(h.get<wf::Image>("CarControls/Accelerate")->enabled());
    h.seconds(0.5f);
    EXPECT_NEAR(h.object("Car")->transform().position().z, parked.z, 0.5f) << "parked cars stay";
}

TEST_F(FarmSceneTest, StartPointsByMission) {
    start(17, 0);
    EXPECT_EQ(farmer().transform().position(), (wf::Vec3{0, 0, -50}))
        << "mission 17 keeps the scene's spot";
    std::set<std::string> seen;
    // The start point is drawn at random, so the scene is loaded 12 times. With four equally
    // likely points, the chance that all the runs pick the same one is about one in four million.
    for (int run = 0; run < 12; ++run) {
        start(3, 0);
        for (int i = 0; i < 4; ++i) {
            auto& point = h.object("Starts/Random" + std::to_string(i))->transform();
            // An exact comparison works because the walker is placed on the point itself and no
            // axis is held during the one frame start() runs. A run that matches no point adds
            // nothing to the set.
            if (farmer().transform().position() == point.position()) {
                seen.insert(point.gameObject().name());
                EXPECT_NEAR(farmer().transform().eulerAngles().y, point.eulerAngles().y, 0.01f);
            }
        }
    }
    EXPECT_GE(seen.size(), 2u) << "a random one of the four";
}

}  // namespace
