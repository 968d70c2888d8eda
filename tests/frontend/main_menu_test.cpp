/*
 * Loads the shipped main menu, presses its buttons by their paths and checks the dialogs, the
 * stored keys, the shared static values and the scene each button leads to. The store outlives a
 * load, so calling open() again acts as a later visit. Values needed at the start of the menu must
 * therefore be stored before open(). The link tests build on the same fixture and add settings
 * from the environment and a file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/StaticVariables.h"
#include "frontend/LinkSettings.h"
#include "frontend/MainMenu.h"
#include "frontend/Splash.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

// The shipped menu, with empty scenes standing in for the ones its buttons open.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These statics belong to the process, so an earlier test's level or mode would otherwise
        // decide which level the menu starts with.
        StaticVariables::LevelCounter = 1;
        StaticVariables::islevellocked = false;
        for (const char* name : {"Gameplay", "CharacterSelection", "StartScene"})
            h.addScene(name, [](wf::Scene&) {});
        // The opener is replaced by one that just reports success, so no browser starts while the
        // tests run.
        h.engine().service<wf::Application>().setUrlOpener([](const std::string&) { return true; });
    }
    void open() {
        ASSERT_TRUE(h.load("MainMenu"));
        // One frame is run after the load, so the menu's start code has done its work before a
        // test looks at it.
        h.frames(1);
    }
    bool shown(const char* path) { return h.object(path)->activeSelf(); }
    bool reaches(const char* scene) { return h.reachScene(scene); }

    wf::test::SceneHarness h;
};

TEST_F(MainMenuTest, FirstRunAsksForThePrivacyAcceptanceUntilItIsGiven) {
    open();
    // An empty store must come out of the first start with level one unlocked, and with the
    // counter equal to it.
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 1);
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    EXPECT_TRUE(shown("Canvas/PrivacyDialog"));
    ASSERT_TRUE(h.press("Canvas/PrivacyDialog/Panel/Accept"));
    EXPECT_FALSE(shown("Canvas/PrivacyDialog"));
    EXPECT_EQ(h.store().getInt("Firsttimeshow"), 1);

    open();  // a later visit
    EXPECT_FALSE(shown("Canvas/PrivacyDialog"));
}

TEST_F(MainMenuTest, ReadingThePolicyCountsAsAcceptingIt) {
    open();
    ASSERT_TRUE(h.press("Canvas/PrivacyDialog/Panel/Policy"));
    EXPECT_FALSE(shown("Canvas/PrivacyDialog"));
    EXPECT_EQ(h.store().getInt("Firsttimeshow"), 1);
    // One press has two effects: the dialog closes as with Accept, and exactly one link is opened.
    ASSERT_EQ(h.engine().service<wf::Application>().openedLinks().size(), 1u);
    EXPECT_EQ(h.engine().service<wf::Application>().openedLinks()[0],
              LinkSettings::url(LinkSettings::Page::Privacy));
}

TEST_F(MainMenuTest, ANewGameDeletesEveryKeyAndStartsTheCareerAtMissionOne) {
    for (const char* key : {"ToatlEarning", "Pakistan", "Cap", "Vehicle2", "Firsttimeshow",
                            "UnlockedLevels1", "levelsUnlocked", "Bet"})
        h.store().setInt(key, 700);
    h.store().setInt("UnlockedLevels", 9);
    // One key holds a string, so the deletion is checked for more than integers.
    h.store().setString("UKCat", "null");
    StaticVariables::soldierscount = 2;
    open();
    // With the fight-only flag off, the menu takes its level from UnlockedLevels, here 9, and not
    // from UnlockedLevels1, which holds 700.
    EXPECT_EQ(StaticVariables::LevelCounter, 9);
    ASSERT_TRUE(h.press("Canvas/NewGame"));
    EXPECT_TRUE(shown("Canvas/NewGameDialogue"));
    ASSERT_TRUE(h.press("Canvas/NewGameDialogue/Panel/No"));
    EXPECT_FALSE(shown("Canvas/NewGameDialogue"));
    EXPECT_EQ(h.store().getInt("ToatlEarning"), 700) << "no keeps everything";

    ASSERT_TRUE(h.press("Canvas/NewGame"));
    ASSERT_TRUE(h.press("Canvas/NewGameDialogue/Panel/Yes"));
    // UnlockedLevels is not in this list because it is written again after the deletion, with the
    // value 1.
    for (const char* key : {"ToatlEarning", "Pakistan", "Cap", "Vehicle2", "Firsttimeshow",
                            "UnlockedLevels1", "levelsUnlocked", "Bet", "UKCat"})
        EXPECT_FALSE(h.store().hasKey(key)) << key;
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 1);
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_FALSE(StaticVariables::islevellocked);
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_TRUE(reaches("Gameplay"));

    open();  // the acceptance went with everything else
    EXPECT_TRUE(shown("Canvas/PrivacyDialog"));
}

TEST_F(MainMenuTest, FightOnlyOnAFreshStoreStartsAtLevelThree) {
    open();
    // The name is copied before the press, because the menu and its component go away with the
    // scene.
    std::string next = h.get<MainMenu>("Menu")->PlayNextScene1;
    ASSERT_TRUE(h.press("Canvas/FightOnly"));
    EXPECT_TRUE(StaticVariables::islevellocked);
    // The fight-only mode keeps its progress under a key of its own; with nothing stored there it
    // starts at 3, and the counter and both log lines follow that number.
    EXPECT_EQ(h.store().getInt("UnlockedLevels1"), 3);
    EXPECT_EQ(StaticVariables::LevelCounter, 3);
    EXPECT_TRUE(h.log().contains("start3"));
    EXPECT_TRUE(h.log().contains("play3"));
    EXPECT_FALSE(shown("Canvas/Loading")) << "the fight-only mode loads without the cover";
    EXPECT_TRUE(reaches(next.c_str()));
}

// After the fight-only mode the menu starts with that mode's level; continuing the career must
// not carry it over.
TEST_F(MainMenuTest, ContinuingTheCareerAfterFightsOnlyTakesTheCareersOwnLevel) {
    h.store().setInt("UnlockedLevels", 2);
    h.store().setInt("UnlockedLevels1", 7);
    // With the flag left on, the menu reads UnlockedLevels1 and starts with 7. Continue must clear
    // the flag and read UnlockedLevels again, giving 2.
    StaticVariables::islevellocked = true;
    open();
    EXPECT_EQ(StaticVariables::LevelCounter, 7);
    ASSERT_TRUE(h.press("Canvas/Continue"));
    EXPECT_FALSE(StaticVariables::islevellocked);
    EXPECT_EQ(StaticVariables::LevelCounter, 2);
    EXPECT_TRUE(shown("Canvas/Loading"));
    EXPECT_TRUE(reaches("Gameplay"));
}

TEST_F(MainMenuTest, AButtonWhoseSceneIsNotBuiltLeavesTheMenuUsable) {
    open();
    // No scene of this name was added, so the load cannot begin. The loading cover must stay
    // hidden, or it would remain over a menu that is going nowhere.
    h.get<MainMenu>("Menu")->PlayNextScene = "Nowhere";
    ASSERT_TRUE(h.press("Canvas/Continue"));
    EXPECT_FALSE(shown("Canvas/Loading"));
    h.frames(5);
    EXPECT_EQ(h.sceneName(), "MainMenu");
}

TEST_F(MainMenuTest, TheSoundSwitchSilencesTheListenerAndALaterVisitRestoresIt) {
    open();
    auto* listener = h.get<wf::AudioListener>("Main Camera");
    EXPECT_TRUE(listener->enabled());
    EXPECT_TRUE(shown("Canvas/MusicOn"));
    ASSERT_TRUE(h.press("Canvas/MusicOn"));
    EXPECT_FALSE(listener->enabled());
    EXPECT_TRUE(shown("Canvas/MusicOff"));
    EXPECT_FALSE(shown("Canvas/MusicOn"));
    ASSERT_TRUE(h.press("Canvas/MusicOff"));
    EXPECT_TRUE(listener->enabled());
    EXPECT_TRUE(shown("Canvas/MusicOn"));
    EXPECT_FALSE(shown("Canvas/MusicOff"));

    // The sound is left off when the menu is opened again, and the new visit starts with it on:
    // the switch lasts no longer than the scene.
    ASSERT_TRUE(h.press("Canvas/MusicOn"));
    open();
    EXPECT_TRUE(h.get<wf::AudioListener>("Main Camera")->enabled());
    EXPECT_TRUE(shown("Canvas/MusicOn"));
}

TEST_F(MainMenuTest, TheCoinTextShowsTheBalanceAfterTwoBlanks) {
    h.store().setInt("ToatlEarning", 1250);
    open();
    EXPECT_EQ(h.get<wf::Text>("Canvas/Coins")->text, "  1250");
}

// Every outside page: its address comes from the environment, else from links.json in the data
// folder, and only http and https addresses reach the browser.
class LinksTest : public MainMenuTest {
protected:
    struct Page {
        LinkSettings::Page page;
        const char* button;  // in the menu, or "" for the boot screen's sponsored app
    };
    static constexpr Page kPages[] = {
        {LinkSettings::Page::Privacy, "Canvas/Privacy"},
        {LinkSettings::Page::Store, "Canvas/RateUs"},
        {LinkSettings::Page::Developer, "Canvas/MoreGames"},
        {LinkSettings::Page::Sponsor, ""},
    };
    void TearDown() override {
        // Environment variables belong to the process, so one left set would change the links seen
        // by later tests.
        for (const Page& p : kPages) unsetenv(LinkSettings::environmentName(p.page));
    }
    // Presses the page's button; the link opened, or "" when none was.
    std::string follow(const Page& p) {
        auto& app = h.engine().service<wf::Application>();
        size_t before = app.openedLinks().size();
        // An empty button string marks the page without a menu button. Its link is followed
        // through a Splash in a scene made for it, which replaces the menu, so a test must call
        // open() before it presses a menu button again.
        if (*p.button) {
            EXPECT_TRUE(h.press(p.button));
        } else {
            h.addScene("Sponsor",
                       [](wf::Scene& s) { s.createObject("Boot").addComponent<Splash>(); });
            EXPECT_TRUE(h.load("Sponsor"));
            h.get<Splash>("Boot")->Link();
        }
        // The size is compared with the one before the press, so a link opened by an earlier call
        // is not taken for a new one.
        return app.openedLinks().size() > before ? app.openedLinks().back() : "";
    }
};

TEST_F(LinksTest, EachPageOpensTheAddressOfItsSetting) {
    // The folder and its file are in place before the menu opens. One page is then set by the
    // environment, one by the file and one by neither, so every source of an address is covered
    // once.
    h.engine().service<wf::Application>().setDataFolderOverride(h.dataDir().path());
    h.dataDir().write("links.json", R"({"store": "https://shop.example/whiskerfield"})");
    open();
    // Set after the menu is open, so the address has to be looked up when the button is pressed
    // and not kept from the load.
    setenv(LinkSettings::environmentName(LinkSettings::Page::Privacy),
           "https://cats.example/privacy", 1);
    EXPECT_EQ(follow(kPages[0]), "https://cats.example/privacy");
    EXPECT_EQ(follow(kPages[1]), "https://shop.example/whiskerfield") << "from the file";
    EXPECT_EQ(follow(kPages[2]), LinkSettings::url(LinkSettings::Page::Developer));
    EXPECT_TRUE(follow(kPages[2]).starts_with("https://")) << "the default";
}

TEST_F(LinksTest, AnAddressThatIsNotHttpOrHttpsIsRefused) {
    // The first three have no web scheme. The last two do, but one has no host and the other has a
    // blank in it, so checking the beginning of the address is not enough.
    const char* bad[] = {"file:///etc/passwd", "javascript:alert(1)", "xdg-open; rm -rf ~",
                         "https://", "http://a b.example"};
    for (const Page& p : kPages) {
        for (const char* address : bad) {
            SCOPED_TRACE(std::string(LinkSettings::environmentName(p.page)) + "=" + address);
            // The scene is loaded anew for each address, which also brings the menu back after the
            // sponsor page has replaced it.
            open();
            setenv(LinkSettings::environmentName(p.page), address, 1);
            // Cleared before each press, or the message from the previous address would satisfy
            // the check below.
            h.log().clear();
            EXPECT_EQ(follow(p), "");
            EXPECT_TRUE(h.log().containsPart("only http and https links are opened"));
        }
        // Removed before the next page is tried, so that each page is tested with its own variable
        // alone.
        unsetenv(LinkSettings::environmentName(p.page));
    }
}

}  // namespace
