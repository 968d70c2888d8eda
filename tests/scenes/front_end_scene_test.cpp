/*
 * Plays the front end from the boot scene to the menu by pressing its buttons, and checks the
 * screens, the store and the static level counter on the way. The fixture resets the shared
 * statics and owns the harness that drives the engine. The steps depend on their order, since each
 * press needs the scene reached before it, and the second visit to the menu relies on the
 * acceptance given in the first.
 */
#include <gtest/gtest.h>

#include "core/StaticVariables.h"
#include "frontend/Typingtext.h"
#include "platform/engine/Engine.h"
#include "platform/objects/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SceneHarness.h"

namespace {

class FrontEndTest : public ::testing::Test {
protected:
    // Statics outlive a single test, so values left by an earlier one in the same process would
    // otherwise carry over into this one.
    void SetUp() override {
        StaticVariables::LevelCounter = 1;
        StaticVariables::islevellocked = false;
    }
    bool reaches(const char* scene, float seconds) {
        return h.runUntil([&] { return h.sceneName() == scene; }, seconds);
    }
    bool shown(const char* path) { return h.object(path)->activeInHierarchy(); }
    wf::test::SceneHarness h;
};

// What a new player sees from launch: the boot screen types its disclaimer and fills its bar,
// the title leads on to the menu, and the menu asks for the privacy acceptance once.
TEST_F(FrontEndTest, LaunchTypesTheDisclaimerFillsTheBarAndReachesTheMenu) {
    std::string boot = h.engine().scenes().nameAt(0);
    ASSERT_TRUE(h.load(boot));
    EXPECT_EQ(h.get<wf::Image>("Canvas/Bar/Fill")->fillAmount(), 0.0f);
    h.seconds(3.9f);
    // At 3.9 seconds the text must be complete while the bar is still empty, so the typing has to
    // fit inside the pause before the filling starts.
    EXPECT_EQ(h.get<wf::Image>("Canvas/Bar/Fill")->fillAmount(), 0.0f);
    EXPECT_EQ(h.get<wf::Text>("Canvas/Disclaimer")->text,
              h.get<Typingtext>("Canvas/Disclaimer")->message)
        << "typed out within the pause";
    ASSERT_TRUE(reaches("StartScene", 5));

    ASSERT_TRUE(h.press("Canvas/Play"));
    EXPECT_TRUE(shown("Canvas/Loading"));
    ASSERT_TRUE(reaches("MainMenu", 1));
    h.frames(1);
    EXPECT_EQ(h.store().getInt("UnlockedLevels"), 1);
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    EXPECT_TRUE(shown("Canvas/PrivacyDialog"));
    ASSERT_TRUE(h.press("Canvas/PrivacyDialog/Panel/Accept"));
    EXPECT_EQ(h.store().getInt("Firsttimeshow"), 1);

    // Leaves the menu and comes back, to show that the acceptance is remembered across scene
    // loads.
    ASSERT_TRUE(h.press("Canvas/StartScreen"));
    ASSERT_TRUE(reaches("StartScene", 1));
    ASSERT_TRUE(h.press("Canvas/Play"));
    ASSERT_TRUE(reaches("MainMenu", 1));
    h.frames(1);
    EXPECT_FALSE(shown("Canvas/PrivacyDialog"));
}

}  // namespace
