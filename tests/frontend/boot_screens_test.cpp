/*
 * Runs the boot and loading screens, the typed text and the garage switch in small scenes built in
 * code, stepping the engine by frames or seconds and watching bars, log lines and scene changes.
 * Both boot screens share one scene builder: a pause of four seconds comes first, then a bar fills
 * and StartScene opens. The tests depend on simulated time, so the lengths they step are chosen to
 * fall just before or after a limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/AssetsLoadingScript.h"
#include "frontend/FillingBaar.h"
#include "frontend/OnOff.h"
#include "frontend/Splash.h"
#include "frontend/Typingtext.h"
#include "platform/application/Application.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

using wf::test::SceneHarness;

// A boot screen with its bar, and an empty "StartScene" for it to open.
template <class Screen>
void addBootScreen(SceneHarness& h) {
    h.addScene("Boot", [](wf::Scene& s) {
        auto& bar = s.createObject("Bar");
        auto* fill = bar.addComponent<wf::Image>();
        // The bar begins empty, so any fill seen later comes from the screen under test.
        fill->setFillAmount(0);
        auto& dialogue = s.createObject("NoInternet");
        dialogue.setActive(false);
        auto* screen = s.createObject("Boot").addComponent<Screen>();
        screen->FillBar = fill;
        // The condition is settled at compile time, so a screen type other than Splash does not
        // need a nointernetdialogue member.
        if constexpr (std::is_same_v<Screen, Splash>) screen->nointernetdialogue = &dialogue;
    });
    h.addScene("StartScene", [](wf::Scene&) {});
}

float fill(SceneHarness& h) {
    return h.get<wf::Image>("Bar")->fillAmount();
}

TEST(BootBar, TheTwoHundredAndFirstCallFillsTheBarAndOpensStartSceneOnce) {
    SceneHarness h;
    addBootScreen<AssetsLoadingScript>(h);
    ASSERT_TRUE(h.load("Boot"));
    auto* boot = h.get<AssetsLoadingScript>("Boot");
    // The calls are made directly with no frame between them, so the result depends on their
    // number and not on time: 200 leave the bar short, one more completes it.
    for (int call = 1; call <= 200; ++call) boot->barset();
    EXPECT_LT(fill(h), 1.0f);
    EXPECT_FALSE(h.engine().scenes().changePending());
    boot->barset();
    EXPECT_EQ(fill(h), 1.0f);
    EXPECT_TRUE(h.engine().scenes().changePending());
    EXPECT_EQ(h.log().count("Main_Menu_scene_Loading_from_TapToPlay"), 1);
}

TEST(BootBar, RunsFourSecondsAfterTheStartAndOpensStartSceneOnce) {
    SceneHarness h;
    addBootScreen<AssetsLoadingScript>(h);
    ASSERT_TRUE(h.load("Boot"));
    h.frames(1);
    EXPECT_TRUE(h.log().contains("AssetsLoadingScript_Start"));
    EXPECT_TRUE(h.log().contains("AssetsLoadingScript_Start_Disclamer"));
    // With the one frame before it this makes about 3.97 s, just inside the pause of four seconds.
    h.seconds(3.95f);
    EXPECT_EQ(fill(h), 0.0f) << "still the disclaimer's pause";
    // 201 calls due 0.005 s apart; a repeating call runs at most once a frame.
    ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "StartScene"; }, 5));
    // The pause plus 202 frames at 60 a second is about 7.37 s, one frame more than the 201 calls
    // need. The tolerance is a frame and a half either way.
    EXPECT_NEAR(h.engine().time().time, 4.0 + 202 / 60.0, 1.5 / 60);
    EXPECT_EQ(h.log().count("Main_Menu_scene_Loading_from_TapToPlay"), 1);
}

TEST(BootBar, StartingTheDisclaimerAgainRunsOneBarNotTwo) {
    SceneHarness h;
    addBootScreen<AssetsLoadingScript>(h);
    ASSERT_TRUE(h.load("Boot"));
    // Half a second past the pause, so the bar is partly filled and its repeating call is still
    // running.
    h.seconds(4.5f);
    float before = fill(h);
    EXPECT_GT(before, 0.0f);
    h.get<AssetsLoadingScript>("Boot")->StartDisclaimer();
    // This stays under the new pause of four seconds. If the first repeating call had survived the
    // restart, the bar would have grown in this time.
    h.seconds(3.9f);
    EXPECT_EQ(fill(h), before) << "the bar waits out the pause again";
    ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "StartScene"; }, 5));
    EXPECT_EQ(h.log().count("Main_Menu_scene_Loading_from_TapToPlay"), 1);
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        addBootScreen<Splash>(h);
        // Set before the load, so that the screen never meets the machine's real network state.
        h.engine().service<wf::Application>().setReachabilityOverride(
            wf::NetworkReachability::NotReachable);
        ASSERT_TRUE(h.load("Boot"));
    }
    bool dialogueShown() { return h.object("NoInternet")->activeSelf(); }
    SceneHarness h;
};

TEST_F(SplashTest, OfflineItWarnsEveryStepAndOnceOnlineTheBarStartsFourSecondsLaterOnce) {
    // Six seconds is longer than the pause, so an empty bar shows that the pause does not begin
    // while offline. At 60 frames a second it is about 360 steps, well over the 250 lines asked
    // for.
    h.seconds(6);
    EXPECT_TRUE(dialogueShown());
    EXPECT_EQ(fill(h), 0.0f);
    EXPECT_GT(h.log().count("Error. Check internet connection!"), 250) << "one line a step";
    EXPECT_FALSE(h.log().contains("AssetsLoadingScript_Start_Disclamer"));

    h.engine().service<wf::Application>().setReachabilityOverride(
        wf::NetworkReachability::ViaLocalAreaNetwork);
    h.frames(2);
    EXPECT_FALSE(dialogueShown());
    // The clock is read two frames after the network came back, which the tolerance of 0.05 s,
    // three frames, absorbs.
    double online = h.engine().time().time;
    ASSERT_TRUE(h.runUntil([&] { return fill(h) > 0; }, 5));
    EXPECT_NEAR(h.engine().time().time - online, 4.0, 0.05);
    ASSERT_TRUE(h.runUntil([&] { return h.sceneName() == "StartScene"; }, 5));
    // The screen goes on running after it is online, so this checks that the pause was begun a
    // single time.
    EXPECT_EQ(h.log().count("AssetsLoadingScript_Start_Disclamer"), 1);
}

TEST_F(SplashTest, LoadLevelDuringThePauseOpensStartSceneAtOnce) {
    h.engine().service<wf::Application>().setReachabilityOverride(
        wf::NetworkReachability::ViaCarrierDataNetwork);
    // One second is well inside the pause, so the scene change in the next frame can come only
    // from LoadLevel.
    h.seconds(1);
    h.get<Splash>("Boot")->LoadLevel();
    EXPECT_TRUE(h.log().contains("loaded"));
    h.frames(1);
    EXPECT_EQ(h.sceneName(), "StartScene");
}

// FillingBaar picks its scene by its own build index: a code-built scene list with the loader
// at the index under test.
TEST(FillingBaar, FollowsTheLoadOfTheNextSceneAndLetsItInAtNinetyPercent) {
    struct Case {
        int index;
        const char* next;
    } cases[] = {
        {0, "MainMenu"}, {1, "CharacterSelection"}, {2, "LevelSelection"}, {3, "Gameplay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // An empty asset folder keeps other scenes out of the build list, so the loader's index
        // follows from the order of the addScene calls. For index 2, Filler0 and Filler1 take 0
        // and 1.
        wf::test::TempDir empty;
        SceneHarness h({.assetsDir = empty.path()});
        for (int i = 0; i < c.index; ++i)
            h.addScene("Filler" + std::to_string(i), [](wf::Scene&) {});
        h.addScene("Loader", [](wf::Scene& s) {
            auto* bar = s.createObject("Bar").addComponent<wf::Image>();
            bar->setFillAmount(0);
            s.createObject("Loader").addComponent<FillingBaar>()->LoadingBar = bar;
        });
        // The target scenes are added after the loader; placed before it they would shift its
        // index.
        for (const char* name : {"MainMenu", "CharacterSelection", "LevelSelection", "Gameplay"})
            h.addScene(name, [](wf::Scene&) {});
        ASSERT_EQ(h.engine().scenes().buildIndexOf("Loader"), c.index);
        ASSERT_TRUE(h.load("Loader"));
        h.seconds(0.09f);
        EXPECT_EQ(h.get<FillingBaar>("Loader")->async, nullptr) << "waits 0.1 s first";
        auto* bar = h.get<wf::Image>("Bar");
        // The wait ends on either event and the next assertion tells which came first. The scene
        // name is tested first because the bar may no longer exist once the loader's scene has
        // gone.
        ASSERT_TRUE(
            h.runUntil([&] { return h.sceneName() != "Loader" || bar->fillAmount() > 0; }, 1));
        ASSERT_EQ(h.sceneName(), "Loader") << "held until the bar shows the load";
        EXPECT_EQ(bar->fillAmount(), 0.9f);
        // The scene was held at 0.9, and a single further frame must let it in.
        h.frames(1);
        EXPECT_EQ(h.sceneName(), c.next);
    }
}

TEST(FillingBaar, BeyondTheTableTheBarStaysEmpty) {
    wf::test::TempDir empty;
    SceneHarness h({.assetsDir = empty.path()});
    for (int i = 0; i < 5; ++i) h.addScene("Filler" + std::to_string(i), [](wf::Scene&) {});
    h.addScene("Loader", [](wf::Scene& s) {
        auto* bar = s.createObject("Bar").addComponent<wf::Image>();
        bar->setFillAmount(0);
        s.createObject("Loader").addComponent<FillingBaar>()->LoadingBar = bar;
    });
    // Five fillers put the loader at index 5, past the last index, 3, in the table of the test
    // before.
    ASSERT_EQ(h.engine().scenes().buildIndexOf("Loader"), 5);
    ASSERT_TRUE(h.load("Loader"));
    // Far longer than the 0.1 s wait before a load, so a load that was going to start would have
    // shown by now.
    h.seconds(3);
    EXPECT_EQ(h.sceneName(), "Loader");
    EXPECT_EQ(h.get<wf::Image>("Bar")->fillAmount(), 0.0f);
    EXPECT_FALSE(h.engine().scenes().changePending());
}

TEST(Typingtext, TypesOneCharacterAStepOfAFramePlusThePause) {
    struct Case {
        // The second message has 8 characters but takes 9 bytes in UTF-8, so typing byte by byte
        // would give one step too many and show half a character.
        std::string message;
        int characters;
    } cases[] = {{"Twelve chars", 12}, {"Cat café", 8}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SceneHarness h;
        h.addScene("Typing", [&](wf::Scene& s) {
            auto& o = s.createObject("Line");
            o.addComponent<wf::Text>()->text = c.message;
            o.addComponent<Typingtext>();
        });
        ASSERT_TRUE(h.load("Typing"));
        auto* text = h.get<wf::Text>("Line");
        std::vector<double> steps;
        // This value equals none of the messages or their beginnings, so the first frame counts as
        // a change even when the text is merely cleared.
        std::string last = "unset";
        // At 60 frames a second this is four seconds; the longest message needs about 12 times
        // 0.117 s, or 1.4 s.
        for (int frame = 0; frame < 240; ++frame) {
            h.frames(1);
            if (text->text != last) {
                last = text->text;
                steps.push_back(h.engine().time().time);
            }
        }
        EXPECT_EQ(text->text, c.message);
        EXPECT_EQ(h.get<Typingtext>("Line")->message, c.message);
        // The first frame shows the first character (or the cleared text when there is none).
        ASSERT_EQ(static_cast<int>(steps.size()), std::max(c.characters, 1));
        // A step is expected about 0.117 s after the one before, give or take a frame, as changes
        // can be seen only at frame ends.
        for (size_t i = 1; i < steps.size(); ++i)
            EXPECT_NEAR(steps[i] - steps[i - 1], 0.1 + 1.0 / 60, 1.0 / 60 + 1e-6) << i;
    }
}

}  // namespace

namespace {

// Until the garage's controller is registered, a stand-in of the same name does.
struct GarageStandIn : wf::Component {};

TEST(OnOff, TheGarageRunsExactlyWhileItsObjectIsShown) {
    if (!wf::TypeRegistry::global().find("VehicleSelection1"))
        wf::TypeRegistry::global().add<GarageStandIn>("VehicleSelection1");
    wf::test::SceneHarness h;
    h.addScene("Garage", [](wf::Scene& s) {
        auto& garage = s.createObject("Garage");
        garage.addComponent<OnOff>();
        garage.addComponent("VehicleSelection1");
        garage.setActive(false);
    });
    ASSERT_TRUE(h.load("Garage"));
    wf::GameObject* garage = h.object("Garage");
    wf::Component* controller = garage->getComponent("VehicleSelection1");
    ASSERT_NE(controller, nullptr);
    // The last value shows the object again after it was hidden, so both directions of the switch
    // are covered, not just the first showing.
    for (bool shown : {true, false, true}) {
        garage->setActive(shown);
        h.frames(1);
        EXPECT_EQ(controller->enabled(), shown) << shown;
    }
}

}  // namespace
