/*
 * Drives one Controller through a scripted series of key presses and checks, after a single frame
 * per step, which of two child objects is active and what seasonState holds. The scene is built in
 * code, and each step starts from the state the previous one left, so the order of the table
 * matters.
 */
#include <gtest/gtest.h>

#include "fight/Controller.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "support/SceneHarness.h"

namespace {

TEST(SeasonToggle, KeysSwitchTheDressingWhenReleased) {
    wf::test::SceneHarness h;
    h.addScene("Arena", [](wf::Scene& s) {
        auto& seasons = s.createObject("Seasons");
        auto* c = seasons.addComponent<Controller>();
        c->spring = &s.createObject("Spring", &seasons.transform());
        c->winter = &s.createObject("Winter", &seasons.transform());
        c->seasonState = true;  // the scene's value does not survive the start
    });
    ASSERT_TRUE(h.load("Arena"));
    h.frames(1);
    auto winter = [&] { return h.object("Seasons/Winter")->activeSelf(); };
    auto spring = [&] { return h.object("Seasons/Spring")->activeSelf(); };
    EXPECT_FALSE(winter());
    EXPECT_TRUE(spring());

    struct Step {
        const char* key;
        bool down;
        bool winter;
    } steps[] = {
        {"e", true, false},  // held, not yet released
        {"e", false, true}, {"e", true, true},   {"e", false, true},
        {"q", true, true},  {"q", false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.key << (s.down ? " down" : " up"));
        // The key is set before the frame, so the frame run next is the one that meets the change.
        h.engine().service<wf::Input>().setKeyState(s.key, s.down);
        h.frames(1);
        EXPECT_EQ(winter(), s.winter);
        EXPECT_EQ(spring(), !s.winter);
        EXPECT_EQ(h.get<Controller>("Seasons")->seasonState, s.winter);
    }
}

}  // namespace
