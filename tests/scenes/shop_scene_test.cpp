#include <gtest/gtest.h>

#include <string>

#include "core/StaticVariables.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Figure.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "shop/VehicleSelection1.h"
#include "support/SceneHarness.h"

namespace {

using wf::adsdk::PlacementAdNetwork;

class ShopScenes : public ::testing::Test {
protected:
    void SetUp() override {
        StaticVariables::reset();
        StaticVariables::selectedRooster = 0;
        StaticVariables::LevelCounter = 1;
        StaticVariables::islevellocked = false;
        auto& network = PlacementAdNetwork::instance();
        network.reset();
        network.setSettings(PlacementAdNetwork::Settings{});  // never initialises
    }
    void open(const char* scene, int coins) {
        h.store().setInt("ToatlEarning", coins);
        // The roster is reached from the wheel, with the cat touched on the farm waiting.
        if (std::string(scene) == "PlayerSelection" && !fromMenu)
            h.store().setString("UKCat", "UKCat");
        ASSERT_TRUE(h.load(scene));
        h.frames(1);
    }
    void readyVideos(PlacementAdNetwork::ShowOutcome outcome) {
        auto& network = PlacementAdNetwork::instance();
        PlacementAdNetwork::Settings settings;
        settings.initialises = true;
        settings.showOutcome = outcome;
        network.setSettings(settings);
        network.initialize("test-game", true, {});
        network.waitForWorkers();
    }
    bool shown(const char* path) { return h.object(path)->activeInHierarchy(); }
    bool pulsing(const char* path) { return h.get<wf::UIAnimation>(path)->isPlaying(); }
    bool usable(const char* path) { return h.get<wf::Button>(path)->usable(); }
    int coins() { return h.store().getInt("ToatlEarning"); }
    // Lets every running count end.
    void settle() { h.seconds(1); }
    std::shared_ptr<wf::Material> skin(const char* country) {
        return h.engine().resources().load<wf::Material>(std::string("Materials/") + country);
    }
    // What the body wears: a figure's material, else the shape's.
    std::shared_ptr<wf::Material> worn(const char* path) {
        wf::GameObject* o = h.object(path);
        if (auto* f = o->getComponent<wf::Figure>()) return f->material;
        return o->getComponentInChildren<wf::Shape>(true)->material;
    }

    wf::test::SceneHarness h;
    bool fromMenu = false;
};

// ---- The roster ("PlayerSelection") ----

// From the menu no cat waits: fighters are bought and dressed, the choice is kept, and the only
// way on is home, so no fight counts as the career's next level without its mission.
TEST_F(ShopScenes, RosterFromTheMenuBuysAndDressesButStartsNoFight) {
    fromMenu = true;
    StaticVariables::LevelCounter = 1;
    open("PlayerSelection", 500);
    EXPECT_FALSE(shown("Canvas/PlayButton"));
    ASSERT_TRUE(h.press("Canvas/Countries/Indian"));
    h.frames(1);
    ASSERT_TRUE(h.press("Canvas/BuyDialog/Pay"));
    EXPECT_EQ(h.store().getInt("India"), 1);
    ASSERT_TRUE(h.press("Canvas/Home"));
    ASSERT_TRUE(h.reachScene("MainMenu", 10));
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 1) << "only the menu's own start value";
}

// Choose, dress, play: the flags, then the shop button, then the play button pulse, and the
// fight opens with the fighter bought here, in its skin and with the accessory bought here.
TEST_F(ShopScenes, RosterGuidesFromChoiceToShopToFightWithTheBoughtFighterAndAccessory) {
    open("PlayerSelection", 500);
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_TRUE(pulsing("Canvas/Countries/Pakistan/Flag"));
    EXPECT_TRUE(pulsing("Canvas/Countries/Russian/Flag"));
    EXPECT_FALSE(pulsing("Canvas/ShopButton"));
    EXPECT_EQ(h.get<wf::Text>("Canvas/CoinDisplay/Coins")->text, " 500");
    for (const char* piece : {"cap", "helmet", "shirt", "leftmughalshoe"})
        EXPECT_FALSE(shown((std::string("Preview/Body/") + piece).c_str())) << piece;

    ASSERT_TRUE(h.press("Canvas/Countries/Indian"));
    h.frames(1);
    EXPECT_TRUE(shown("Canvas/BuyDialog"));
    EXPECT_EQ(h.get<wf::Text>("Canvas/BuyDialog/Price")->text, "500")
        << "what the pay button takes";
    EXPECT_EQ(worn("Preview/Body"), skin("Indian")) << "the offer is worn";
    EXPECT_EQ(StaticVariables::soldierscount, 1);
    EXPECT_FALSE(pulsing("Canvas/Countries/Pakistan/Flag"));
    EXPECT_TRUE(pulsing("Canvas/ShopButton"));

    ASSERT_TRUE(h.press("Canvas/BuyDialog/Pay"));
    EXPECT_EQ(h.store().getInt("India"), 1) << "owned at once";
    EXPECT_EQ(StaticVariables::selectedRooster, 2);
    EXPECT_FALSE(shown("Canvas/BuyDialog"));
    EXPECT_FALSE(h.press("Canvas/BuyDialog/Pay"))
        << "the dialog is gone: a second tap buys nothing";
    settle();
    EXPECT_EQ(coins(), 0);

    h.store().setInt("ToatlEarning", 500);  // won meanwhile
    ASSERT_TRUE(h.press("Canvas/ShopButton"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::soldierscount, 2);
    EXPECT_TRUE(shown("Canvas/ShopPanel"));
    EXPECT_TRUE(pulsing("Canvas/PlayButton"));
    EXPECT_FALSE(pulsing("Canvas/ShopButton"));
    EXPECT_EQ(h.get<wf::Text>("Canvas/ShopPanel/Helmet/Price")->text, " 1000");
    ASSERT_TRUE(h.press("Canvas/ShopPanel/Cap"));
    EXPECT_FALSE(shown("Canvas/ShopPanel"));
    EXPECT_TRUE(shown("Preview/Body/cap"));
    EXPECT_EQ(h.store().getInt("Cap"), 1);

    // The cap's count is still running: what it will take counts already, and leaving the
    // screen before it ends still takes it.
    ASSERT_TRUE(h.press("Canvas/Countries/USA"));
    h.frames(1);
    EXPECT_TRUE(shown("Canvas/NotEnoughCoins"));
    EXPECT_EQ(StaticVariables::soldierscount, 2) << "a refused choice keeps the stage";
    ASSERT_TRUE(h.press("Canvas/NotEnoughCoins/Ok"));
    ASSERT_TRUE(h.press("Canvas/Countries/Indian"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::soldierscount, 1) << "choosing again after the shop";
    EXPECT_TRUE(pulsing("Canvas/ShopButton"));

    ASSERT_TRUE(h.press("Canvas/PlayButton"));
    EXPECT_TRUE(shown("Canvas/Loading"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting"));
    h.frames(1);
    EXPECT_EQ(worn("PlayerCat/Body"), skin("Indian"));
    EXPECT_TRUE(shown("PlayerCat/Body/cap"));
    EXPECT_FALSE(shown("PlayerCat/Body/helmet"));
    EXPECT_EQ(coins(), 0);
}

// A fighter that is not owned, tried with too few coins, changes nothing but the dialog; one
// owned is chosen at any balance, and one paid by a video watched to the end costs nothing.
TEST_F(ShopScenes, RosterChoosesOwnedFightersAtAnyBalanceAndRefusesShortPurchases) {
    h.store().setInt("UK", 1);
    open("PlayerSelection", 499);
    ASSERT_TRUE(h.press("Canvas/Countries/USA"));
    h.frames(1);
    EXPECT_TRUE(shown("Canvas/NotEnoughCoins"));
    EXPECT_FALSE(shown("Canvas/BuyDialog"));
    EXPECT_EQ(h.store().getInt("USA"), 0);
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_EQ(StaticVariables::selectedRooster, 0);
    EXPECT_TRUE(pulsing("Canvas/Countries/USA/Flag"));
    ASSERT_TRUE(h.press("Canvas/NotEnoughCoins/Ok"));
    EXPECT_FALSE(shown("Canvas/NotEnoughCoins"));

    ASSERT_TRUE(h.press("Canvas/Countries/UK"));
    auto* anim = h.get<wf::Animator>("Preview");
    int variation = anim->getInteger("RandomAnimsInt");
    EXPECT_GE(variation, 1);
    EXPECT_LE(variation, 5);
    // The preview leaves its idle for the variation drawn, which puts the random pick down.
    const char* states[] = {"jump", "walk", "run", "crowing", "eat"};
    ASSERT_TRUE(
        h.runUntil([&] { return anim->currentStateInfo(0).isName(states[variation - 1]); }, 1));
    h.frames(1);
    EXPECT_FALSE(anim->getBool("RandomAnims"));
    EXPECT_EQ(StaticVariables::selectedRooster, 5);
    EXPECT_EQ(StaticVariables::soldierscount, 1);
    EXPECT_EQ(worn("Preview/Body"), skin("UK"));
    settle();
    EXPECT_EQ(coins(), 499);
}

class RosterVideo : public ShopScenes,
                    public ::testing::WithParamInterface<PlacementAdNetwork::ShowOutcome> {};

// A video watched to the end pays for the fighter on offer; one cut short leaves it unowned and
// the choice from before; neither takes coins.
TEST_P(RosterVideo, GrantsTheFighterOnlyForAVideoWatchedToTheEnd) {
    bool watched = GetParam() == PlacementAdNetwork::ShowOutcome::Completed;
    readyVideos(GetParam());
    open("PlayerSelection", 800);
    ASSERT_TRUE(h.press("Canvas/Countries/China"));
    h.frames(1);
    ASSERT_TRUE(usable("Canvas/BuyDialog/WatchAd"));
    EXPECT_TRUE(pulsing("Canvas/BuyDialog/WatchAd"));
    ASSERT_TRUE(h.press("Canvas/BuyDialog/WatchAd"));
    EXPECT_FALSE(shown("Canvas/BuyDialog"));
    PlacementAdNetwork::instance().waitForWorkers();
    settle();
    EXPECT_EQ(h.store().getInt("China"), watched ? 1 : 0);
    EXPECT_EQ(StaticVariables::selectedRooster, watched ? 7 : 0);
    EXPECT_EQ(coins(), 800);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RosterVideo,
                         ::testing::Values(PlacementAdNetwork::ShowOutcome::Completed,
                                           PlacementAdNetwork::ShowOutcome::Skipped));

// Without a ready network the watch-ad button neither pulses nor works.
TEST_F(ShopScenes, RosterWatchAdButtonIsUnusableWithoutVideos) {
    open("PlayerSelection", 800);
    ASSERT_TRUE(h.press("Canvas/Countries/China"));
    h.frames(1);
    EXPECT_FALSE(usable("Canvas/BuyDialog/WatchAd"));
    EXPECT_FALSE(pulsing("Canvas/BuyDialog/WatchAd"));
}

// One accessory at its price and one coin short; a second purchase before the first count ends
// is measured against what that count will leave.
TEST_F(ShopScenes, AccessoriesAreBoughtAtTheirPriceAndNeverOverspend) {
    struct Case {
        const char* button;
        const char* key;
        int coins;
        int owned;
        int left;
        const char* model;
    };
    for (Case c : {Case{"Helmetwithhairs", "Helmetwithhairs", 1500, 1, 0, "helmetwithhairs"},
                   Case{"Shirt", "Shirt", 3999, 0, 3999, "shirt"},
                   Case{"Mughalshoes", "Mughalshoes", 500, 1, 0, "leftmughalshoe"}}) {
        SCOPED_TRACE(c.button);
        open("PlayerSelection", c.coins);
        ASSERT_TRUE(h.press("Canvas/ShopButton"));
        ASSERT_TRUE(h.press((std::string("Canvas/ShopPanel/") + c.button).c_str()));
        EXPECT_EQ(h.store().getInt(c.key), c.owned);
        EXPECT_EQ(shown("Canvas/NotEnoughCoinsShop"), c.owned == 0);
        EXPECT_EQ(shown((std::string("Preview/Body/") + c.model).c_str()), c.owned == 1);
        settle();
        EXPECT_EQ(coins(), c.left);
    }

    open("PlayerSelection", 1000);
    ASSERT_TRUE(h.press("Canvas/ShopButton"));
    ASSERT_TRUE(h.press("Canvas/ShopPanel/Helmet"));
    ASSERT_TRUE(h.press("Canvas/ShopButton"));
    ASSERT_TRUE(h.press("Canvas/ShopPanel/Cap"));
    EXPECT_TRUE(shown("Canvas/NotEnoughCoinsShop")) << "the helmet's count has not ended yet";
    ASSERT_TRUE(h.press("Canvas/NotEnoughCoinsShop/Ok"));
    EXPECT_FALSE(shown("Canvas/NotEnoughCoinsShop"));
    settle();
    EXPECT_EQ(h.store().getInt("Helmet"), 1);
    EXPECT_EQ(h.store().getInt("Cap"), 0);
    EXPECT_EQ(coins(), 0);
}

// Owned pieces are put on for nothing; one head piece at a time, the rest combine; the fight
// wears every owned piece with the helmet with hair before the helmet before the cap.
TEST_F(ShopScenes, WearingOnThePreviewAndInTheFight) {
    for (const char* key : {"Cap", "Helmet", "CasualShoes", "Mughalshoes"})
        h.store().setInt(key, 1);
    open("PlayerSelection", 0);
    auto tap = [&](const char* button) {
        ASSERT_TRUE(h.press("Canvas/ShopButton"));
        ASSERT_TRUE(h.press((std::string("Canvas/ShopPanel/") + button).c_str()));
    };
    tap("Cap");
    EXPECT_TRUE(shown("Preview/Body/cap"));
    tap("Helmet");
    EXPECT_TRUE(shown("Preview/Body/helmet"));
    EXPECT_FALSE(shown("Preview/Body/cap"));
    tap("CasualShoes");
    tap("Mughalshoes");
    for (const char* piece :
         {"helmet", "leftcasualshoe", "rightcasualshow", "leftmughalshoe", "rightmughalshoe"})
        EXPECT_TRUE(shown((std::string("Preview/Body/") + piece).c_str())) << piece;
    tap("Cap");
    EXPECT_TRUE(shown("Preview/Body/cap"));
    EXPECT_FALSE(shown("Preview/Body/helmet"));
    EXPECT_FALSE(shown("Canvas/NotEnoughCoinsShop"));
    EXPECT_EQ(coins(), 0);

    ASSERT_TRUE(h.press("Canvas/ShopButton"));
    EXPECT_TRUE(shown("Canvas/ShopPanel"));
    ASSERT_TRUE(h.press("Canvas/ShopButton"));
    EXPECT_FALSE(shown("Canvas/ShopPanel")) << "a second tap closes the shop";

    ASSERT_TRUE(h.press("Canvas/PlayButton"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting"));
    h.frames(1);
    EXPECT_TRUE(shown("PlayerCat/Body/helmet"));
    EXPECT_FALSE(shown("PlayerCat/Body/cap"));
}

// ---- The garage ----

class GarageScene : public ShopScenes {
protected:
    VehicleSelection1* garage() { return h.get<VehicleSelection1>("Garage"); }
    void page(const char* button, int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(h.press(button));
            h.frames(1);
        }
    }
    float bar(const char* name) {
        return h.get<wf::Image>((std::string("Canvas/Ratings/") + name + "/Frame/Fill").c_str())
            ->fillAmount();
    }
};

TEST_F(GarageScene, PagesBetweenBothEndsWithTheCameraBarsAndLocksOfEachVehicle) {
    open("Garage", 0);
    EXPECT_EQ(h.store().getInt("Vehicle1"), 1) << "the first vehicle is owned from the start";
    EXPECT_FALSE(shown("Canvas/Left"));
    EXPECT_TRUE(shown("Canvas/Right"));
    EXPECT_TRUE(shown("Canvas/Select"));
    EXPECT_FALSE(shown("Canvas/Buy"));
    EXPECT_TRUE(shown("Vehicles/Pickup/Specs"));

    page("Canvas/Right", 1);
    EXPECT_TRUE(shown("Canvas/Left"));
    EXPECT_TRUE(shown("Canvas/Buy"));
    EXPECT_FALSE(shown("Canvas/Select"));
    EXPECT_TRUE(garage()->isLocked);
    EXPECT_FALSE(shown("Vehicles/Pickup/Specs"));
    EXPECT_TRUE(shown("Vehicles/Van/Specs"));
    h.seconds(4);
    EXPECT_TRUE(h.log().contains("player1"));
    EXPECT_FLOAT_EQ(bar("Speed"), 0.4f);
    EXPECT_FLOAT_EQ(bar("Acceleration"), 0.3f);
    EXPECT_FLOAT_EQ(bar("Grip"), 0.5f);
    wf::Vec3 camera = wf::Camera::main()->transform().position();
    EXPECT_NEAR(camera.x, -3.7f, 0.01f);
    EXPECT_NEAR(camera.z, -13.4f, 0.01f);

    page("Canvas/Left", 1);
    EXPECT_FLOAT_EQ(bar("Acceleration"), 0.1f) << "drops at once to a weaker vehicle";
    EXPECT_FALSE(shown("Canvas/Left"));

    page("Canvas/Right", 5);
    EXPECT_FALSE(shown("Canvas/Right"));
    EXPECT_TRUE(shown("Canvas/Left"));
    EXPECT_TRUE(shown("Vehicles/Truck/Specs"));
    EXPECT_EQ(garage()->selectedVehicle, 5);
    EXPECT_EQ(garage()->BikeCount, 6);
}

TEST_F(GarageScene, BuysAtThePriceAndRefusesOneCoinShort) {
    struct Case {
        int coins;
        int owned;
        int left;
    };
    for (Case c : {Case{2000, 1, 0}, Case{1999, 0, 1999}}) {
        SCOPED_TRACE(c.coins);
        h.store().setInt("Vehicle3", 0);
        open("Garage", c.coins);
        page("Canvas/Right", 2);
        ASSERT_TRUE(h.press("Canvas/Buy"));
        EXPECT_TRUE(shown("Canvas/UnlockDialog"));
        ASSERT_TRUE(h.press("Canvas/UnlockDialog/Yes"));
        EXPECT_FALSE(shown("Canvas/UnlockDialog"));
        EXPECT_EQ(h.store().getInt("Vehicle3"), c.owned);
        EXPECT_EQ(coins(), c.left);
        EXPECT_EQ(shown("Canvas/NotEnoughCoins"), c.owned == 0);
        h.frames(1);
        EXPECT_EQ(shown("Canvas/Select"), c.owned == 1);
        EXPECT_EQ(shown("Canvas/Buy"), c.owned == 0);
        EXPECT_EQ(h.get<wf::Text>("Canvas/CoinDisplay/Coins")->text, " " + std::to_string(c.left));
    }
}

TEST_F(GarageScene, LeavesWithAnOwnedSixthVehicleAndGoesHome) {
    h.store().setInt("Vehicle6", 1);
    open("Garage", 0);
    page("Canvas/Right", 5);
    ASSERT_TRUE(h.press("Canvas/Select"));
    EXPECT_TRUE(shown("Canvas/Loading"));
    ASSERT_TRUE(h.reachScene("MainMenu"));
    EXPECT_EQ(h.store().getInt("v"), 5);

    open("Garage", 0);
    ASSERT_TRUE(h.press("Canvas/Home"));
    ASSERT_TRUE(h.reachScene("StartScene"));
}

// Taps faster than the frames: paging stays on the list, a second yes sells nothing twice, and
// the select operation on a locked vehicle offers it for sale instead of covering a garage that
// goes nowhere.
TEST_F(GarageScene, QuickTapsNeitherPagePastTheEndsNorSellTwiceNorFreezeOnALockedVehicle) {
    open("Garage", 2500);
    for (int i = 0; i < 8; ++i) garage()->RightButton();
    EXPECT_EQ(garage()->selectedVehicle, 5);
    EXPECT_EQ(garage()->BikeCount, 6);
    for (int i = 0; i < 8; ++i) garage()->LeftButton();
    EXPECT_EQ(garage()->selectedVehicle, 0);

    page("Canvas/Right", 1);
    garage()->yesButton();
    garage()->yesButton();
    EXPECT_EQ(h.store().getInt("Vehicle2"), 1);
    EXPECT_EQ(coins(), 1500);

    page("Canvas/Right", 1);
    ASSERT_TRUE(garage()->isLocked);
    garage()->NextButton();
    EXPECT_FALSE(shown("Canvas/Loading"));
    EXPECT_TRUE(shown("Canvas/UnlockDialog"));
    h.frames(5);
    EXPECT_EQ(h.sceneName(), "Garage");
    EXPECT_EQ(h.store().hasKey("v"), false);
}

// The watch-a-video button plays the placement network's rewarded video, which pays nothing here.
TEST_F(GarageScene, WatchAVideoPlaysTheRewardedVideoAndTakesNothing) {
    readyVideos(PlacementAdNetwork::ShowOutcome::Completed);
    open("Garage", 300);
    ASSERT_TRUE(h.press("Canvas/WatchAd"));
    PlacementAdNetwork::instance().waitForWorkers();
    h.frames(2);
    EXPECT_TRUE(h.log().contains("rewared Player"));
    EXPECT_EQ(coins(), 300);
}

// The menu's switch runs the garage exactly while its object is shown.
TEST_F(GarageScene, TheGarageObjectCarriesTheMenuSwitch) {
    open("Garage", 0);
    wf::GameObject* object = h.object("Garage");
    ASSERT_NE(object->getComponent("OnOff"), nullptr);
    object->setActive(false);
    EXPECT_FALSE(garage()->enabled());
    object->setActive(true);
    EXPECT_TRUE(garage()->enabled());
}

// ---- Level selection ----

TEST_F(ShopScenes, LevelSelectionOpensAsManyButtonsAsAreUnlocked) {
    struct Case {
        int unlocked;  // 0: the key is absent (the first case, on the fresh store)
        int open;
    };
    for (Case c : {Case{0, 1}, Case{4, 4}, Case{15, 15}}) {
        SCOPED_TRACE(c.unlocked);
        if (c.unlocked) h.store().setInt("levelsUnlocked", c.unlocked);
        open("LevelSelection", 0);
        EXPECT_TRUE(StaticVariables::islevellocked);
        EXPECT_EQ(h.store().getInt("levelsUnlocked"), c.unlocked ? c.unlocked : 1);
        for (int k = 1; k <= 15; ++k)
            EXPECT_EQ(usable(("Canvas/Levels/Level" + std::to_string(k)).c_str()), k <= c.open)
                << k;
    }
}

TEST_F(ShopScenes, ALevelButtonStartsTheFightOnlyFightAtItsLevel) {
    h.store().setInt("levelsUnlocked", 15);
    open("LevelSelection", 0);
    EXPECT_EQ(h.get<wf::Text>("Canvas/Levels/Level4/Level")->text,
              "Level 4");  // the player sees the place, the fight is level 6
    ASSERT_TRUE(h.press("Canvas/Levels/Level4"));
    EXPECT_TRUE(shown("Canvas/Loading"));
    ASSERT_TRUE(h.reachScene("Gameplayfighting1"));
    h.frames(1);
    EXPECT_EQ(StaticVariables::LevelCounter, 6);
    EXPECT_TRUE(StaticVariables::islevellocked);

    open("LevelSelection", 0);
    ASSERT_TRUE(h.press("Canvas/Home"));
    ASSERT_TRUE(h.reachScene("MainMenu"));
}

// ---- The mission's vehicle chooser ----

// The farm's car wears the body of the vehicle chosen in the garage; the garage's fourth to
// sixth drive the first to third body again.
TEST_F(ShopScenes, TheFarmCarShowsTheVehicleStoredByTheGarage) {
    struct Case {
        int stored;  // -1: nothing stored yet (the first case, on the fresh store)
        const char* shown;
        const char* line;
    };
    const char* bodies[] = {"Pickup", "Van", "Tractor"};
    for (Case c :
         {Case{-1, "Pickup", "Player_1 Selected....."}, Case{1, "Van", "Player_2 Selected....."},
          Case{5, "Tractor", "Player_3 Selected....."}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored >= 0) h.store().setInt("v", c.stored);
        h.log().clear();
        ASSERT_TRUE(h.load("Gameplay"));
        h.frames(1);
        for (const char* b : bodies)
            EXPECT_EQ(shown((std::string("Car/Bodies/") + b).c_str()), std::string(b) == c.shown)
                << b;
        EXPECT_TRUE(h.log().contains(c.line));
    }
}

}  // namespace
