/*
 * Checks the text scripts that drive input: how they are parsed, how their events reach the game
 * frame by frame, and how they are loaded from disk. The parsing and loading tests expect either a
 * script or a null pointer with an error text that names the source. The playback tests hand a
 * parsed script to the engine's Input service, which then owns it, and step the engine so that
 * each event falls due on the engine's own clock. Results are read back through Input's static
 * queries, button listeners, the captured log or the engine's quit state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Scene.h"
#include "platform/setup/PlatformTypes.h"
#include "platform/ui/Button.h"
#include "support/LogMatchers.h"
#include "support/TempDir.h"

using wf::test::HasLine;

namespace wf {
namespace {

// Each message is compared whole, so changing its wording or the order of the listed event names
// fails this test.
TEST(ScriptedInput, BadLinesNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"abc key-down right", "input.txt:1: expected a time in seconds (0 or more), not 'abc'"},
        {"-1 key-down right", "input.txt:1: expected a time in seconds (0 or more), not '-1'"},
        {"# warm up\n\n1.0 jump",
         "input.txt:3: expected one of key-down, key-up, key, "
         "button-down, button-up, button, axis, click, focus-lost, focus-gained, adverts-wait, "
         "close-ad, quit, not 'jump'"},
        {"1.0 key-down ctrl",
         "input.txt:1: expected a key name such as 'space', 'left' or 'left ctrl', not 'ctrl'"},
        {"1.0 key-up", "input.txt:1: expected a key name after 'key-up'"},
        {"1.0 button", "input.txt:1: expected a virtual button name after 'button'"},
        {"1.0 axis Horizontal",
         "input.txt:1: expected an axis name and a value, e.g. 'axis Horizontal 1'"},
        {"1.0 axis Horizontal x", "input.txt:1: expected an axis value from -1 to 1, not 'x'"},
        {"1.0 axis Horizontal 2", "input.txt:1: expected an axis value from -1 to 1, not '2'"},
        {"1.0 click", "input.txt:1: expected an object path after 'click'"},
        {"1.0 quit now", "input.txt:1: expected nothing after 'quit', not 'now'"},
        {"1.0 focus-lost 2", "input.txt:1: expected nothing after 'focus-lost', not '2'"},
        {"1.0",
         "input.txt:1: expected one of key-down, key-up, key, button-down, button-up, "
         "button, axis, click, focus-lost, focus-gained, adverts-wait, close-ad, quit, not ''"},
    };
    for (const Case& c : cases) {
        std::string error;
        // One bad line makes the whole parse return null, and the reason is left in error.
        EXPECT_EQ(ScriptedInput::parse(c.text, "input.txt", error), nullptr) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
    }
}

// A '#' after a blank starts a comment, but one inside a word belongs to the name, so 'Pause#1'
// survives. The run of blanks in 'left   ctrl' shrinks to one, while the single blank in 'Main
// Camera' is kept.
TEST(ScriptedInput, ReadsNamesWithBlanksCommentsAndEventsOutOfOrder) {
    std::string error;
    auto s = ScriptedInput::parse(
        "# a fight\n"
        "2.0 axis Horizontal -0.5   # lean left\n"
        "0.5 key-down left   ctrl\n"
        "1.0 click Main Camera/Canvas/Pause#1\n",
        "input.txt", error);
    ASSERT_NE(s, nullptr) << error;
    ASSERT_EQ(s->events().size(), 3u);
    // Events are ordered by time, not by line: the text gives 2.0, 0.5, 1.0 and the list holds
    // 0.5, 1.0, 2.0.
    EXPECT_EQ(s->events()[0].name, "left ctrl");
    EXPECT_EQ(s->events()[1].name, "Main Camera/Canvas/Pause#1");
    EXPECT_EQ(s->events()[2].name, "Horizontal");
    EXPECT_FLOAT_EQ(s->events()[2].value, -0.5f);
    // The end is the latest event's time, here from the first event written.
    EXPECT_DOUBLE_EQ(s->endTime(), 2.0);
}

// Per frame: the real time and what the game saw.
struct Seen {
    double time;
    float axis;
    bool rightHeld;
    bool jumpDown;
};

// Plays a script for a fixed number of frames and returns one sample per frame. A parse error is
// reported with EXPECT because ASSERT needs a function that returns void.
std::vector<Seen> runScript(Engine& engine, const std::string& text, int frames) {
    std::string error;
    auto script = ScriptedInput::parse(text, "input.txt", error);
    EXPECT_NE(script, nullptr) << error;
    engine.service<wf::Input>().setScript(std::move(script));
    std::vector<Seen> seen;
    for (int i = 0; i < frames; ++i) {
        engine.frame();
        // Sampled after the frame has run, so entry 0 shows the state at the end of frame 1.
        seen.push_back({engine.time().realtime, Input::getAxis("Horizontal"),
                        Input::getKey("right"), Input::getButtonDown("Jump")});
    }
    return seen;
}

TEST(ScriptedInput, EventsTakeEffectAtTheFirstFrameThatReachesTheirTime) {
    Engine engine;
    auto seen = runScript(engine,
                          "0.50 key-down right\n"
                          "1.00 key-up right\n"
                          "1.20 button Jump\n"
                          "2.0 axis Horizontal -1\n",
                          130);
    // 60 frames a second: frame k (from 1) ends at k/60 s.
    for (size_t i = 0; i < seen.size(); ++i) {
        int frame = static_cast<int>(i) + 1;
        // 0.50 s is frame 30 and 1.00 s is frame 60. The key already reads as released on frame
        // 60, hence the strict upper bound.
        bool right = frame >= 30 && frame < 60;
        // The held right key alone drives the axis to 1. From frame 120 (2.0 s) the scripted axis
        // value holds it at -1.
        float axis = frame >= 120 ? -1.0f : (right ? 1.0f : 0.0f);
        EXPECT_EQ(seen[i].rightHeld, right) << "frame " << frame;
        EXPECT_FLOAT_EQ(seen[i].axis, axis) << "frame " << frame;
        // 1.20 s is frame 72, and the press is seen as down on that frame alone.
        EXPECT_EQ(seen[i].jumpDown, frame == 72) << "frame " << frame;
    }
    // 130 frames last about 2.17 s, which is past the last event at 2.0 s.
    EXPECT_TRUE(engine.service<wf::Input>().script()->finished());
}

TEST(ScriptedInput, QuitEndsTheRun) {
    Engine engine;
    std::string error;
    engine.service<wf::Input>().setScript(ScriptedInput::parse("0.1 quit\n", "input.txt", error));
    // Five seconds is only the upper limit; the script has to stop the run long before.
    engine.runSeconds(5);
    EXPECT_TRUE(engine.quitRequested());
    // The quit takes effect on a frame boundary, so the clock may be off by up to one frame.
    EXPECT_NEAR(engine.time().realtime, 0.1, 1.0 / 60);
}

TEST(ScriptedInput, ClickPressesOnlyAUsableButton) {
    Engine engine;
    registerPlatformTypes();
    Scene& s = engine.scene();
    GameObject& canvas = s.createObject("Canvas");
    auto* pause = s.createObject("PauseButton", &canvas.transform()).addComponent<Button>();
    auto* locked = s.createObject("Locked", &canvas.transform()).addComponent<Button>();
    locked->interactable = false;
    // An object without a Button, to show that it gets the same message as a path that leads
    // nowhere.
    s.createObject("Label", &canvas.transform());
    int pauses = 0, lockedPresses = 0;
    pause->addListener([&] { ++pauses; });
    locked->addListener([&] { ++lockedPresses; });

    // Created before the run so that it catches the lines logged while the clicks play.
    LogCapture log;
    // 30 frames last 0.5 s, enough to reach the last click at 0.4 s.
    runScript(engine,
              "0.1 click Canvas/PauseButton\n"
              "0.2 click Canvas/Locked\n"
              "0.3 click Canvas/Missing\n"
              "0.4 click Canvas/Label\n",
              30);
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(lockedPresses, 0);
    EXPECT_THAT(
        log, HasLine("Scripted click at 0.2 s (line 2): the button 'Canvas/Locked' is not usable"));
    EXPECT_THAT(log, HasLine("Scripted click at 0.3 s (line 3): no button at 'Canvas/Missing'"));
    EXPECT_THAT(log, HasLine("Scripted click at 0.4 s (line 4): no button at 'Canvas/Label'"));
}

TEST(ScriptedInput, LoadNamesTheFile) {
    test::TempDir tmp;
    auto dir = tmp.path();
    // The first line is valid, so the error shows that a later bad line still rejects the whole
    // file and is counted from 1.
    auto file = tmp.write("input.txt", "0.5 key-down right\n0.6 key-down nope\n");
    std::string error;
    EXPECT_EQ(ScriptedInput::load(file, error), nullptr);
    EXPECT_EQ(error,
              file.string() +
                  ":2: expected a key name such as 'space', 'left' or 'left ctrl', not 'nope'");
    // The error string still holds the previous message; the exact comparison below shows that it
    // is replaced, not appended to. With no line to blame, the message carries only the path.
    EXPECT_EQ(ScriptedInput::load(dir / "missing.txt", error), nullptr);
    EXPECT_EQ(error, (dir / "missing.txt").string() + ": cannot be read");
}

TEST(ScriptedInput, LoadTakesOnlyRegularFilesOfBoundedSize) {
    test::TempDir tmp;
    auto big = tmp.path() / "big.txt";
    {
        // Sparse: the size is what counts, not what is written.
        std::ofstream out(big, std::ios::binary);
        // Writing one byte at offset kMaxFileBytes makes the file kMaxFileBytes + 1 bytes long,
        // the smallest size over the limit. The enclosing block closes the stream, so the full
        // size is on disk before load looks at it.
        out.seekp(static_cast<std::streamoff>(ScriptedInput::kMaxFileBytes));
        out << '\n';
    }
    struct Case {
        std::filesystem::path file;
        const char* message;
    };
    // A device that yields bytes without end and a directory are both refused for their kind, the
    // big file for its size.
    const Case cases[] = {
        {"/dev/zero", ": is not a regular file"},
        {tmp.path(), ": is not a regular file"},
        {big, ": is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ScriptedInput::load(c.file, error), nullptr) << c.file;
        EXPECT_EQ(error, c.file.string() + c.message);
    }
}

}  // namespace
}  // namespace wf
