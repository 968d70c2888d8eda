#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/window/InputRecorder.h"
#include "platform/window/WindowInput.h"
#include "window/WindowFixture.h"

namespace wf::test {
namespace {

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

struct WindowInputTest : WindowFixture {
    WindowInput input{engine};
    Viewport viewport{0, 0, 1280, 720};
    int outputHeight = 720;

    WindowInput::Action send(const SDL_Event& e) { return input.handle(e, viewport, outputHeight); }
    void click(int downX, int downY, int upX, int upY) {
        send(mouse(SDL_MOUSEBUTTONDOWN, downX, downY));
        send(mouse(SDL_MOUSEMOTION, upX, upY));
        send(mouse(SDL_MOUSEBUTTONUP, upX, upY));
    }
};

TEST_F(WindowInputTest, ClickPressesTheUsableButtonItWentDownAndUpOn) {
    // The button covers canvas (540..740, 300..380): screen x 540..740, y 340..420.
    struct Case {
        const char* what;
        bool interactable;
        Viewport viewport;  // where the game area sits in the output
        int downX, downY, upX, upY;
        int hits;
    };
    const Viewport full{0, 0, 1280, 720};
    const Viewport letterboxed{0, 152, 1280, 720};  // a 1280x1024 window
    const Case cases[] = {
        {"inside", true, full, 600, 380, 600, 380, 1},
        {"unusable button", false, full, 600, 380, 600, 380, 0},
        {"outside", true, full, 300, 380, 300, 380, 0},
        {"slid off before letting go", true, full, 600, 380, 900, 380, 0},
        {"came back onto it", true, full, 600, 380, 700, 400, 1},
        {"inside, below the bar", true, letterboxed, 600, 380 + 152, 600, 380 + 152, 1},
        {"where it would be without the bar", true, letterboxed, 600, 345, 600, 345, 0},
    };
    GameObject& ui = canvas();
    auto* target = scene().createObject("Target").addComponent<ClickTarget>();
    auto* play = button("Play", ui, {540, 300, 200, 80}, target).getComponent<Button>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->hits = 0;
        play->setInteractable(c.interactable);
        viewport = c.viewport;
        outputHeight = c.viewport.y * 2 + 720;
        click(c.downX, c.downY, c.upX, c.upY);
        EXPECT_EQ(target->hits, c.hits);
    }
}

TEST_F(WindowInputTest, TopmostElementTakesTheClick) {
    GameObject& ui = canvas();
    auto* target = scene().createObject("Target").addComponent<ClickTarget>();
    button("Under", ui, {540, 300, 200, 80}, target);
    // A panel drawn later over the left half swallows clicks there; its own child button works.
    GameObject& panel = element("Panel", ui, {500, 280, 140, 120});
    panel.addComponent<Image>()->color = {0, 0, 0, 0.5f};
    click(600, 380, 600, 380);
    EXPECT_EQ(target->hits, 0);
    click(700, 380, 700, 380);
    EXPECT_EQ(target->hits, 1);
    // A child without a graphic of its own: the click on its image reaches its parent button.
    auto* other = scene().createObject("Other").addComponent<ClickTarget>();
    GameObject& ok = button("Ok", panel, {10, 10, 60, 40}, other);
    element("Icon", ok, {0, 0, 30, 30}).addComponent<Image>();
    click(515, 425, 515, 425);
    EXPECT_EQ(other->hits, 1);
}

TEST_F(WindowInputTest, KeysDriveTheGameInput) {
    struct Case {
        SDL_Keycode sym;
        const char* axis;  // or null
        float value;
        const char* button;  // or null
        const char* keyName;
    };
    const Case cases[] = {
        {SDLK_RIGHT, "Horizontal", 1, nullptr, "right"},
        {SDLK_LEFT, "Horizontal", -1, nullptr, "left"},
        {SDLK_d, "Horizontal", 1, nullptr, "d"},
        {SDLK_a, "Horizontal", -1, nullptr, "a"},
        {SDLK_SPACE, nullptr, 0, "Jump", "space"},
        {SDLK_LCTRL, nullptr, 0, nullptr, "left ctrl"},
        {SDLK_e, nullptr, 0, nullptr, "e"},
        {SDLK_q, nullptr, 0, nullptr, "q"},
    };
    Input& in = engine.service<wf::Input>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyName);
        send(key(SDL_KEYDOWN, c.sym));
        engine.frame();
        EXPECT_TRUE(in.keyDown(c.keyName));
        if (c.axis) {
            EXPECT_EQ(in.axis(c.axis), c.value);
        }
        if (c.button) {
            EXPECT_TRUE(in.buttonDown(c.button));
        }
        send(key(SDL_KEYUP, c.sym));
        engine.frame();
        EXPECT_FALSE(in.key(c.keyName));
        if (c.axis) {
            EXPECT_EQ(in.axis(c.axis), 0);
        }
    }
}

TEST_F(WindowInputTest, WindowKeysAndClosing) {
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_F11)), WindowInput::Action::ToggleFullscreen);
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT)),
              WindowInput::Action::ToggleFullscreen);
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_RETURN)), WindowInput::Action::None);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), WindowInput::Action::Quit);
}

TEST_F(WindowInputTest, EscapePressesTheScenesPauseButton) {
    GameObject& ui = canvas();
    auto* target = scene().createObject("Target").addComponent<ClickTarget>();
    auto* decoy = scene().createObject("Decoy").addComponent<ClickTarget>();
    button("Play", ui, {0, 0, 50, 50}, decoy);
    GameObject& hidden = button("PauseMenuResume", ui, {0, 0, 50, 50}, decoy);
    hidden.setActive(false);  // inactive: not a candidate
    GameObject& pause = button("Canvas_PauseBtn", ui, {100, 0, 50, 50}, target);
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(decoy->hits, 0);

    pause.getComponent<Button>()->setInteractable(false);
    send(key(SDL_KEYUP, SDLK_ESCAPE));
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(decoy->hits, 0);

    // A name in the options wins over the "pause" rule.
    WindowInput named(engine, {{"play"}});
    pause.getComponent<Button>()->setInteractable(true);
    named.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), viewport, 720);
    EXPECT_EQ(decoy->hits, 1);
    EXPECT_EQ(target->hits, 1);

    // A scene that binds Escape to a button of its own gets it from the input step alone.
    GameObject& bound = button("Menu", ui, {200, 0, 50, 50}, decoy);
    bound.getComponent<Button>()->keys = {"escape"};
    send(key(SDL_KEYUP, SDLK_ESCAPE));
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(target->hits, 1);
    EXPECT_EQ(decoy->hits, 1);
    engine.frame();
    EXPECT_EQ(decoy->hits, 2);
    EXPECT_EQ(target->hits, 1);
}

// A touch-style joystick as a scene would write one.
struct Stick : Component, PointerHandler {
    void pointerDown(Vec2 p) override { log.push_back({'d', p}); }
    void pointerDrag(Vec2 p) override { log.push_back({'m', p}); }
    void pointerUp(Vec2 p) override { log.push_back({'u', p}); }
    std::vector<std::pair<char, Vec2>> log;
};

TEST_F(WindowInputTest, OnScreenControlFollowsThePointerUntilLetGo) {
    GameObject& ui = canvas();
    GameObject& pad = element("Joystick", ui, {40, 40, 200, 200});
    pad.addComponent<Image>();
    auto* stick = pad.addComponent<Stick>();
    send(mouse(SDL_MOUSEMOTION, 500, 500));  // moves before the press are not the control's
    send(mouse(SDL_MOUSEBUTTONDOWN, 140, 580));
    send(mouse(SDL_MOUSEMOTION, 400, 300));  // dragged far outside: still the control's
    send(mouse(SDL_MOUSEBUTTONUP, 400, 300));
    send(mouse(SDL_MOUSEMOTION, 140, 580));
    ASSERT_EQ(stick->log.size(), 3u);
    EXPECT_EQ(stick->log[0].first, 'd');
    EXPECT_EQ(stick->log[0].second, (Vec2{140, 140}));
    EXPECT_EQ(stick->log[1].first, 'm');
    EXPECT_EQ(stick->log[1].second, (Vec2{400, 420}));
    EXPECT_EQ(stick->log[2].first, 'u');
    // The mouse itself is still the game's mouse too (window pixels, origin bottom left).
    engine.frame();
    EXPECT_EQ(engine.service<wf::Input>().pointerPosition(), (Vec2{140, 140}));
}

// A play recorded in the window and the same file played headless: the same input on the same
// frames, and each click pressed on the frame after it, in both runs.
TEST_F(WindowInputTest, ARecordedPlayReplaysOnTheSameFrames) {
    GameObject& ui = canvas();
    auto* target = scene().createObject("Target").addComponent<ClickTarget>();
    button("Play", ui, {540, 300, 200, 80}, target);
    Input& in = engine.service<wf::Input>();
    // One line per frame: what the game saw.
    auto trace = [](Engine& e, ClickTarget& t) {
        Input& i = e.service<wf::Input>();
        return std::to_string(e.time().frameCount) + " " + std::to_string(i.axis("Horizontal")) +
               " " + std::to_string(i.button("Jump")) + " " + std::to_string(t.hits);
    };
    std::ostringstream file;
    std::vector<std::string> played;
    {
        InputRecorder recorder(engine, input, file);
        auto frame = [&] {
            engine.frame();
            played.push_back(trace(engine, *target));
        };
        frame();
        send(key(SDL_KEYDOWN, SDLK_RIGHT));
        frame();
        frame();
        click(600, 380, 600, 380);
        EXPECT_EQ(target->hits, 0) << "a recorded click waits for the next frame";
        frame();
        EXPECT_EQ(target->hits, 1);
        send(key(SDL_KEYUP, SDLK_RIGHT));
        in.setVirtualAxis("Horizontal", 0.5f);  // the on-screen stick
        in.pressVirtualButton("Jump");
        frame();
        in.setVirtualAxis("Horizontal", 0.5f);  // held still: no new line
        in.releaseVirtualButton("Jump");
        frame();
        in.setVirtualAxis("Horizontal", 0);
        frame();
        frame();
    }
    EXPECT_EQ(file.str(),
              "0.000000 adverts-wait\n"
              "0.033333 key-down right\n"
              "0.066667 click Canvas/Play\n"
              "0.066667 key-down mouse 0\n"  // the mouse button itself, as games may read it
              "0.066667 key-up mouse 0\n"
              "0.083333 key-up right\n"
              "0.083333 axis Horizontal 0.5\n"
              "0.083333 button-down Jump\n"
              "0.100000 button-up Jump\n"
              "0.116667 axis Horizontal 0\n"
              "0.133333 quit\n");  // the last frame played

    std::string error;
    auto script = ScriptedInput::parse(file.str(), "recording", error);
    ASSERT_TRUE(script) << error;
    Engine replay;
    GameObject& canvasCopy = replay.scene().createObject("Canvas");
    auto* copyTarget = replay.scene().createObject("Target").addComponent<ClickTarget>();
    GameObject& play = replay.scene().createObject("Play", &canvasCopy.transform());
    play.addComponent<Button>()->onClick.push_back(OpBinding{copyTarget, "Hit", {}});
    replay.service<wf::Input>().setScript(std::move(script));
    // Run as long as the file lets it: the quit ends it on the recording's last frame.
    std::vector<std::string> replayed;
    while (!replay.quitRequested() && replayed.size() < 10 * played.size()) {
        replay.frame();
        replayed.push_back(trace(replay, *copyTarget));
    }
    EXPECT_EQ(replayed, played);
}

}  // namespace
}  // namespace wf::test
