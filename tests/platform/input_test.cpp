/*
 * Feeds raw input changes to an Engine and checks what game code then reads. setKeyState,
 * pressVirtualButton, setVirtualAxis and releaseAll queue changes, and the next engine.frame()
 * turns them into held state and down or up edges, so a test runs a frame between feeding and
 * reading. Reads go through the Input object or its static functions, and the key-bound button
 * test also follows an edge into the UI. Each test builds its own Engine, so nothing held in one
 * test reaches the next.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Button.h"
#include "support/LogMatchers.h"

using wf::test::HasLine;

namespace wf {
namespace {

// Records what game code would see of one key in each hook of each frame.
struct KeyWatcher : Component {
    // One entry per call of the hook, so a test sees both how often it ran and in which call the
    // edge showed.
    std::vector<bool> downInUpdate;
    std::vector<bool> downInFixed;
    void update() override { downInUpdate.push_back(Input::getKeyDown("space")); }
    void fixedUpdate() override { downInFixed.push_back(Input::getKeyDown("space")); }
};

TEST(Input, KeyGoesDownForExactlyOneFrameAndUpForOne) {
    Engine engine;
    Input& in = engine.service<wf::Input>();
    engine.frame();

    in.setKeyState("left ctrl", true);
    EXPECT_FALSE(in.key("left ctrl")) << "fed changes wait for the next frame";
    engine.frame();
    EXPECT_TRUE(in.key("left ctrl"));
    EXPECT_TRUE(in.keyDown("left ctrl"));
    engine.frame();
    EXPECT_TRUE(in.key("left ctrl"));
    EXPECT_FALSE(in.keyDown("left ctrl"));

    in.setKeyState("left ctrl", true);  // already held: no new edge
    engine.frame();
    EXPECT_FALSE(in.keyDown("left ctrl"));

    // Names match whatever their case: this release in capitals ends the press made in lower case.
    in.setKeyState("LEFT CTRL", false);
    engine.frame();
    EXPECT_FALSE(in.key("left ctrl"));
    EXPECT_TRUE(in.keyUp("left ctrl"));
    // The up edge passes after one frame, just as the down edge did.
    engine.frame();
    EXPECT_FALSE(in.keyUp("left ctrl"));
}

// Both changes arrive before a frame can show either. The press takes the first frame and the
// release is put off to the second; applied together they would leave the key where it began and
// the tap would be lost.
TEST(Input, TapBetweenTwoFramesIsHeldForOneFrame) {
    Engine engine;
    Input& in = engine.service<wf::Input>();
    in.setKeyState("e", true);
    in.setKeyState("e", false);
    engine.frame();
    EXPECT_TRUE(in.keyDown("e"));
    EXPECT_TRUE(in.key("e"));
    EXPECT_FALSE(in.keyUp("e"));
    engine.frame();
    EXPECT_TRUE(in.keyUp("e"));
    EXPECT_FALSE(in.key("e"));
}

TEST(Input, DownIsNotSeenAgainInTheNextFramesFixedSteps) {
    Engine engine;
    auto* w = engine.scene().createObject("Watcher").addComponent<KeyWatcher>();
    engine.frame();  // starts the watcher
    // Drops what the starting frame recorded, so that entry 0 belongs to the first frame after the
    // key is fed.
    w->downInUpdate.clear();
    w->downInFixed.clear();

    engine.service<wf::Input>().setKeyState("space", true);
    engine.time().fixedDeltaTime = 1.0f / 60.0f;  // one fixed step per frame
    engine.runFrames(3);
    EXPECT_EQ(w->downInUpdate, (std::vector<bool>{true, false, false}));
    // The expected list copies the recorded length because the number of fixed steps is not what
    // is tested. The check after it keeps an empty list from passing.
    EXPECT_EQ(w->downInFixed, (std::vector<bool>(w->downInFixed.size(), false)));
    EXPECT_FALSE(w->downInFixed.empty());
}

TEST(Input, HorizontalAxisCombinesKeysAndTheOnScreenControl) {
    struct Case {
        std::vector<const char*> keys;
        float control;
        float expected;
    };
    // The results fit a sum held within -1 and 1: left with the control at 0.5 gives -1 + 0.5 =
    // -0.5, right with the control at 1 gives 2, cut to 1, and left with right cancel out.
    const Case cases[] = {
        {{}, 0, 0},        {{"right"}, 0, 1},         {{"d"}, 0, 1},    {{"left"}, 0, -1},
        {{"a"}, 0, -1},    {{"left", "right"}, 0, 0}, {{}, 0.5f, 0.5f}, {{}, -0.25f, -0.25f},
        {{"right"}, 1, 1}, {{"left"}, 0.5f, -0.5f},   {{}, 3, 1},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since the keys pressed below are not released again.
        Engine engine;
        Input& in = engine.service<wf::Input>();
        for (const char* k : c.keys) in.setKeyState(k, true);
        in.setVirtualAxis("Horizontal", c.control);
        engine.frame();
        std::string keys;
        for (const char* k : c.keys) keys += std::string(k) + " ";
        EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), c.expected)
            << "keys: " << keys << "control: " << c.control;
    }
}

TEST(Input, JumpComesFromTheControlOrTheSpaceKey) {
    Engine engine;
    Input& in = engine.service<wf::Input>();
    in.pressVirtualButton("Jump");
    engine.frame();
    EXPECT_TRUE(Input::getButtonDown("Jump"));
    EXPECT_TRUE(Input::getButton("Jump"));
    // No release was fed, so the button stays held while its down edge passes.
    engine.frame();
    EXPECT_FALSE(Input::getButtonDown("Jump"));
    EXPECT_TRUE(Input::getButton("Jump"));

    // Space while the control is held is no new press.
    in.setKeyState("space", true);
    engine.frame();
    EXPECT_FALSE(Input::getButtonDown("Jump"));
    // The button is the union of its sources: it stays held while one of them is down, and the up
    // edge comes when the last lets go.
    in.releaseVirtualButton("Jump");
    engine.frame();
    EXPECT_TRUE(Input::getButton("Jump")) << "space still holds it";
    in.setKeyState("space", false);
    engine.frame();
    EXPECT_TRUE(Input::getButtonUp("Jump"));
    EXPECT_FALSE(Input::getButton("Jump"));
}

TEST(Input, UnknownNamesReadIdleAndAreLoggedOnce) {
    Engine engine;
    LogCapture log;
    Input& in = engine.service<wf::Input>();
    in.setKeyState("ctrl", true);
    engine.frame();
    EXPECT_FALSE(in.key("ctrl"));
    EXPECT_FALSE(in.key("ctrl"));
    EXPECT_FALSE(in.button("Fire"));
    EXPECT_FLOAT_EQ(in.axis("Sideways"), 0);
    // The name was fed once and read twice, yet the message stands in the log a single time.
    EXPECT_EQ(log.count("Input: no key named 'ctrl'"), 1);
    EXPECT_THAT(log, HasLine("Input: no button named 'Fire'"));
    EXPECT_THAT(log, HasLine("Input: no axis named 'Sideways'"));
}

TEST(Input, ReleaseAllLetsGoOfEverythingHeld) {
    Engine engine;
    Input& in = engine.service<wf::Input>();
    in.setKeyState("right", true);
    in.pressVirtualButton("Jump");
    in.setVirtualAxis("Horizontal", 0.5f);
    engine.frame();
    // Covers keys, virtual buttons and axes alike, and takes effect in the next frame, where the
    // released key still gets its up edge.
    in.releaseAll();
    engine.frame();
    EXPECT_FALSE(in.key("right"));
    EXPECT_TRUE(in.keyUp("right"));
    EXPECT_FALSE(in.button("Jump"));
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0);
}

TEST(Input, LosingTheFocusLetsGoAndOnlyChangesAreReported) {
    Engine engine;
    Input& in = engine.service<wf::Input>();
    std::vector<bool> heard;
    in.setFocusHandler([&](bool focused) { heard.push_back(focused); });
    in.reportFocus(true);  // the first focus of a new window: the game had it already
    in.setKeyState("right", true);
    engine.frame();
    // Only the first of these two reports reaches the handler. The held key is let go although no
    // key-up was fed.
    in.reportFocus(false);
    in.reportFocus(false);
    engine.frame();
    EXPECT_FALSE(in.key("right"));
    EXPECT_FALSE(in.focused());
    in.reportFocus(true);
    // Four reports give two calls. The last one is heard without a frame in between, so the
    // handler runs from reportFocus itself.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// A pause button and the panel it opens, whose resume button answers the same key: one press
// must pause, the next resume, never both in one frame.
TEST(Input, KeyBoundButtonsTakeOnePressEach) {
    Engine engine;
    Input& in = engine.service<wf::Input>();
    Scene& s = engine.scene();
    GameObject& panel = s.createObject("Panel");
    panel.setActive(false);
    auto* pause = s.createObject("Pause").addComponent<Button>();
    auto* resume = s.createObject("Resume", &panel.transform()).addComponent<Button>();
    auto* strike = s.createObject("Strike").addComponent<Button>();
    pause->keys = {"escape"};
    resume->keys = {"escape", "return"};
    strike->keys = {"j"};
    std::vector<std::string> pressed;
    // The listener swaps which button can answer escape while that key's down edge still holds for
    // this frame, so resume becomes usable in time to see the same press.
    pause->addListener([&] {
        pressed.push_back("pause");
        pause->gameObject().setActive(false);
        panel.setActive(true);
    });
    resume->addListener([&] {
        pressed.push_back("resume");
        panel.setActive(false);
        pause->gameObject().setActive(true);
    });
    strike->addListener([&] { pressed.push_back("strike"); });
    engine.frame();

    // Three frames: pressed, held, released. The last one matters, as without it the next tap of
    // the same key would find it still held and make no new down edge.
    auto tap = [&](const char* key) {
        in.setKeyState(key, true);
        engine.frame();
        engine.frame();  // held: no second press
        in.setKeyState(key, false);
        engine.frame();
    };
    tap("escape");
    EXPECT_EQ(pressed, (std::vector<std::string>{"pause"}));
    tap("escape");
    EXPECT_EQ(pressed, (std::vector<std::string>{"pause", "resume"}));
    tap("return");  // the panel is closed: nothing answers
    tap("j");
    // The first tap of j was recorded; the second meets a button that is not interactable, so the
    // list ends with one strike.
    strike->setInteractable(false);
    tap("j");
    EXPECT_EQ(pressed, (std::vector<std::string>{"pause", "resume", "strike"}));
}

}  // namespace
}  // namespace wf
