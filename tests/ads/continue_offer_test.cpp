/*
 * Plays out what Ads does once the player's health bar is empty: the fight is lost, or an offer
 * opens from which paying or watching a video revives the fighter. SetUp registers a small fight
 * scene, open() sets the balance and the network before loading it, and knockOut() empties the
 * bar. Nothing happens at that moment, so each test then lets frames or seconds pass before it
 * looks at the result. The balance, the network and the time scale live outside the scene, which
 * is why they are set or reset around each load. The last test stands apart and checks how an
 * advert is laid out.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/Ads.h"
#include "ads/InHouseFullAdSetter.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneHarness.h"

namespace {

using wf::adsdk::PlacementAdNetwork;

// The tests read the Death and Ground parameters, not the playing state, so one looping state is
// enough here. Ground starts true, which lets a test see it drop at the knock-out and return with
// the revive.
const char* kFighterController = R"({
  "parameters": [{"name": "Attack", "type": "bool"}, {"name": "Attack1", "type": "bool"},
                 {"name": "Attack2", "type": "bool"}, {"name": "Attack3", "type": "bool"},
                 {"name": "Attack4", "type": "bool"}, {"name": "Ground", "type": "bool", "default": true},
                 {"name": "Death", "type": "bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle",
              "states": [{"name": "Idle", "length": 1, "loop": true}]}]})";

// A fighter with its bar at child 0/0/0 under a root, as both fighters carry it.
wf::Image* addHealthBar(wf::Scene& s, wf::GameObject& fighter) {
    auto& canvas = s.createObject("BarCanvas", &fighter.transform());
    auto& frame = s.createObject("Frame", &canvas.transform());
    auto& fill = s.createObject("Fill", &frame.transform());
    // The Image sits on the innermost object; bar() finds it again by taking the first child three
    // times, so the nesting here and the steps there must change together.
    return fill.addComponent<wf::Image>();
}

// What the continue offer needs of a fight scene: the player's fighter with Ads, the opponent
// named "EnemyRooster", the fight controls and the offer panel with its two buttons.
class ContinueOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlacementAdNetwork::instance().reset();
        h.addScene("Fight", [](wf::Scene& s) {
            auto& player = s.createObject("Player");
            player.setTag("Player");
            std::string err;
            auto* anim = player.addComponent<wf::Animator>();
            anim->setController(wf::AnimatorController::fromJson(
                wf::Json::parse(kFighterController), "Fighter", err));
            auto* ads = player.addComponent<Ads>();
            addHealthBar(s, player);
            auto& enemy = s.createObject("EnemyRooster");
            // Half full is well above the level at which a revive tops the opponent up, so only
            // the test that lowers this bar sees it change.
            addHealthBar(s, enemy)->setFillAmount(0.5f);
            auto& controls = s.createObject("Controls");
            auto& offer = s.createObject("Offer");
            auto& watch = s.createObject("Watch", &offer.transform());
            auto& pay = s.createObject("Pay", &offer.transform());
            // The panel starts closed, so offerOpen() turning true can only come from the offer
            // being opened.
            offer.setActive(false);
            ads->gameplaybuttons = &controls;
            ads->specialoffer = &offer;
            ads->watchaddbutton = watch.addComponent<wf::Button>();
            // The button names its handler by string, so pressing it in a test takes the route
            // from button to Ads; renaming the method means changing this text too.
            ads->watchaddbutton->onClick.push_back(wf::OpBinding{ads, "WatchVideoAdd", {}});
            ads->spendmoneybutton = pay.addComponent<wf::Button>();
            ads->spendmoneybutton->onClick.push_back(wf::OpBinding{ads, "SpendMoney", {}});
        });
        h.addScene("GameOver", [](wf::Scene& s) { s.createObject("Results"); });
    }
    void TearDown() override {
        PlacementAdNetwork::instance().reset();
        // An open offer leaves the time scale at 0, and without this a test that ends there would
        // hand frozen time to the next one.
        wf::Time::setTimeScale(1);
    }
    // Loads the fight with the given balance and network state, both in place before the scene
    // exists. With networkReady false it does not shut the network down but relies on an earlier
    // reset, and the assertion on isInitialized() catches a leftover. ASSERT macros need a
    // function returning void, so the component is handed over through the ads field.
    void open(int coins, bool networkReady) {
        wf::Prefs::setInt("ToatlEarning", coins);
        if (networkReady) {
            auto& network = PlacementAdNetwork::instance();
            PlacementAdNetwork::Settings ready;
            ready.initialises = true;
            network.setSettings(ready);
            network.initialize("test-game", true, {});
            // Initialisation finishes on the network's worker threads, so the scene must not load
            // before they are done.
            network.waitForWorkers();
        }
        ASSERT_TRUE(h.load("Fight"));
        h.frames(1);
        ASSERT_EQ(PlacementAdNetwork::instance().isInitialized(), networkReady);
        ads = h.get<Ads>("Player");
    }
    wf::Image* bar(const char* fighter) {
        return h.object(fighter)
            ->transform()
            .child(0)
            ->child(0)
            ->child(0)
            ->gameObject()
            .getComponent<wf::Image>();
    }
    // Only the bar is changed and Ads is not called; it notices the empty bar by itself, so
    // callers must advance time afterwards.
    void knockOut() { bar("Player")->setFillAmount(0); }
    wf::Animator* anim() { return h.get<wf::Animator>("Player"); }
    bool offerOpen() { return h.object("Offer")->activeSelf(); }
    int coins() { return wf::Prefs::getInt("ToatlEarning"); }

    wf::test::SceneHarness h;
    // Points into the scene loaded last, so it is set anew by each open() and must not be kept
    // across one.
    Ads* ads = nullptr;
};

// 99 coins is one short of the price of 100 and the network is down, so neither way to continue is
// left and no offer may open.
TEST_F(ContinueOfferTest, WithoutCoinsOrNetworkTheFightIsLost) {
    wf::Prefs::setString("UKCat", "UKCat");  // the pending opponent
    wf::Prefs::setInt("PakCat", 1);          // beaten earlier
    open(99, false);
    knockOut();
    h.frames(2);
    EXPECT_TRUE(anim()->getBool("Death"));
    EXPECT_FALSE(anim()->getBool("Ground"));
    EXPECT_EQ(h.object("Player")->tag(), "Untagged");

    // Brackets the delay: about 2.9 seconds after the knock-out the fight is still on, and 0.3
    // seconds later the scene has changed. The other tests wait 3.1 seconds to land just past the
    // same point.
    h.seconds(2.9f);
    EXPECT_EQ(h.sceneName(), "Fight");
    EXPECT_FALSE(offerOpen());
    h.seconds(0.3f);
    EXPECT_EQ(h.sceneName(), "GameOver");
    EXPECT_EQ(wf::Prefs::getInt("TimesUp"), 2);
    // The pending opponent's entry held its own name and is overwritten with the text "null", not
    // removed, while the entry of the opponent beaten earlier keeps its 1.
    EXPECT_EQ(wf::Prefs::getString("UKCat"), "null");
    EXPECT_EQ(wf::Prefs::getInt("PakCat"), 1);
    EXPECT_EQ(coins(), 99);
}

TEST_F(ContinueOfferTest, OfferOpensFrozenWithTheButtonsThePlayerCanUse) {
    // Either way to continue is enough to open the offer. The two buttons differ when unusable:
    // Watch stays visible but cannot be pressed, whereas Pay is hidden altogether.
    struct Case {
        int coins;
        bool network;
        bool watchUsable;
        bool payShown;
    } cases[] = {{100, false, false, true}, {0, true, true, false}, {250, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, network " << c.network);
        // The network outlives the scene, so the reset keeps the cases independent of their order.
        PlacementAdNetwork::instance().reset();
        open(c.coins, c.network);
        knockOut();
        h.seconds(3.1f);
        EXPECT_TRUE(offerOpen());
        EXPECT_EQ(wf::Time::timeScale(), 0.0f);
        EXPECT_FALSE(h.object("Controls")->activeSelf());
        EXPECT_EQ(ads->watchaddbutton->interactable, c.watchUsable);
        EXPECT_EQ(h.object("Offer/Pay")->activeSelf(), c.payShown);
        EXPECT_FALSE(ads->isInvoking()) << "the other pending outcomes are cancelled";
        h.seconds(5.0f);
        EXPECT_EQ(h.sceneName(), "Fight");
        // Unfreezes the game so that the next case's 3.1 seconds start at normal speed.
        wf::Time::setTimeScale(1);
    }
}

// Paying takes 100 coins, so 100 becomes 0, and watching costs nothing. Both must leave the same
// state behind: bar at half, tag and parameters restored, panel closed, controls back and time
// running.
TEST_F(ContinueOfferTest, PayingOrWatchingRevivesWithHalfABar) {
    struct Case {
        const char* button;
        int coins;
        bool network;
        int coinsAfter;
        bool logged;
    } cases[] = {{"Offer/Pay", 100, false, 0, false}, {"Offer/Watch", 0, true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PlacementAdNetwork::instance().reset();
        // The harness is shared by the cases, so a line logged by an earlier one could otherwise
        // satisfy the check for a shown video.
        h.log().clear();
        open(c.coins, c.network);
        knockOut();
        h.seconds(3.1f);
        ASSERT_TRUE(h.press(c.button));
        EXPECT_EQ(coins(), c.coinsAfter);
        // The test does not wait for the network's workers after the press, so the revive is
        // expected from the button itself and not from the end of the video.
        EXPECT_FLOAT_EQ(bar("Player")->fillAmount(), 0.5f);
        EXPECT_EQ(h.log().contains("showrewarded"), c.logged);
        EXPECT_EQ(h.object("Player")->tag(), "Player");
        EXPECT_TRUE(anim()->getBool("Ground"));
        EXPECT_FALSE(anim()->getBool("Death"));
        EXPECT_FALSE(offerOpen());
        EXPECT_TRUE(h.object("Controls")->activeSelf());
        EXPECT_EQ(wf::Time::timeScale(), 1.0f);
        // Time runs again here, so a defeat still pending from the knock-out would show up as a
        // change of scene.
        h.seconds(5.0f);
        EXPECT_EQ(h.sceneName(), "Fight") << "the revived fighter fights on";
    }
}

TEST_F(ContinueOfferTest, ReviveTopsUpANearlyBeatenOpponent) {
    // A nearly empty bar gains 0.03: 0.05 becomes 0.08 and 0 becomes 0.03. A bar at 0.1 is already
    // high enough and stays as it is, like 0.6.
    struct Case {
        float before, after;
    } cases[] = {{0.05f, 0.08f}, {0.0f, 0.03f}, {0.1f, 0.1f}, {0.6f, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        open(500, false);
        // Must follow open(), since loading builds the opponent with its bar at 0.5.
        bar("EnemyRooster")->setFillAmount(c.before);
        knockOut();
        h.seconds(3.1f);
        ads->SpendMoney();
        EXPECT_NEAR(bar("EnemyRooster")->fillAmount(), c.after, 1e-6f);
    }
}

// With 50 coins the first offer hides Pay. The scene is not reloaded before the second, so opening
// the offer has to show the button again, not merely leave it alone.
TEST_F(ContinueOfferTest, ASecondKnockOutGetsTheOfferAgainWithThePayButtonBack) {
    open(50, true);
    knockOut();
    h.seconds(3.1f);
    ASSERT_FALSE(h.object("Offer/Pay")->activeSelf());
    ads->WatchVideoAdd();
    wf::Prefs::setInt("ToatlEarning", 150);  // the video paid, say
    knockOut();
    h.seconds(3.1f);
    EXPECT_TRUE(offerOpen());
    EXPECT_TRUE(h.object("Offer/Pay")->activeSelf());
}

// The ready network opens the offer although Pay is hidden, and the direct call bypasses the
// button. SpendMoney() therefore has to check the balance itself.
TEST_F(ContinueOfferTest, PayingWithoutTheCoinsDoesNothing) {
    open(99, true);
    knockOut();
    h.seconds(3.1f);
    ads->SpendMoney();
    EXPECT_EQ(coins(), 99);
    EXPECT_TRUE(offerOpen());
    EXPECT_FLOAT_EQ(bar("Player")->fillAmount(), 0.0f);
}

TEST_F(ContinueOfferTest, MissingOpponentIsReportedOnceAndTheReviveStillWorks) {
    open(300, false);
    h.object("EnemyRooster")->setActive(false);
    knockOut();
    h.seconds(3.1f);
    ads->SpendMoney();
    knockOut();
    h.seconds(3.1f);
    ads->SpendMoney();
    EXPECT_FLOAT_EQ(bar("Player")->fillAmount(), 0.5f);
    EXPECT_EQ(coins(), 100);
    // Both revives look for the opponent and miss it, as an inactive object does not count, yet
    // the message appears once. The two payments still go through: 300 - 100 - 100 = 100.
    EXPECT_EQ(h.log().count("Ads: no active object named EnemyRooster"), 1);
}

TEST(InHouseFullAdSetterTest, TheAdvertFillsItsAnchors) {
    wf::test::SceneHarness h;
    h.addScene("Ad", [](wf::Scene& s) {
        auto& panel = s.createObject("Panel");
        auto* area = panel.addComponent<wf::RectTransform>();
        area->sizeDelta = {400, 300};
        auto& advert = s.createObject("Advert", &panel.transform());
        auto* rect = advert.addComponent<wf::RectTransform>();
        rect->anchorMin = {0.1f, 0.2f};
        rect->anchorMax = {0.9f, 0.8f};
        // The position and size offsets are deliberately non-zero: the advert matches its anchors
        // only if the setter clears them.
        rect->anchoredPosition = {35, -12};
        rect->sizeDelta = {50, 80};
        panel.addComponent<InHouseFullAdSetter>()->ad = rect;
    });
    ASSERT_TRUE(h.load("Ad"));
    h.frames(1);
    auto* rect = h.get<wf::RectTransform>("Panel/Advert");
    // The expected values come from the parent's actual rectangle. With a parent 400 by 300, the
    // anchors give a width of 0.8 * 400 = 320 and a height of 0.6 * 300 = 180.
    wf::UiRect parent = rect->parentRect();
    wf::UiRect r = rect->rect();
    EXPECT_FLOAT_EQ(r.x, parent.x + 0.1f * parent.width);
    EXPECT_FLOAT_EQ(r.width, 0.8f * parent.width);
    EXPECT_FLOAT_EQ(r.y, parent.y + 0.2f * parent.height);
    EXPECT_FLOAT_EQ(r.height, 0.6f * parent.height);
}

}  // namespace
