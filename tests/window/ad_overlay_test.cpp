/*
 * Tests how an advert on the process-wide AdDisplay meets the window: the overlay draws it and
 * takes the mouse, while an AdScreen stops the game's clock. The simpler tests never run the
 * engine; they move the countdown with tick() and call frame() to let the screen and the overlay
 * catch up. The recording test runs whole engine frames instead, writes the closes to a script and
 * expects a second engine fed with that script to give the same line for each frame. How an advert
 * ended comes back through its closed callback into `ended`, which stays empty until then.
 */
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "platform/adsdk/AdDisplay.h"
#include "platform/adsdk/AdScreen.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/window/AdOverlay.h"
#include "platform/window/InputRecorder.h"
#include "platform/window/WindowInput.h"
#include "support/LogMatchers.h"

namespace wf::test {
namespace {

// The overlay over an empty scene: what the networks put up, and the player's clicks on it.
struct AdOverlayTest : WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        camera({0, 0, -10}, {0, 0, 0});
        overlay = std::make_unique<AdOverlay>(window->renderer(), *renderer);
    }
    void TearDown() override {
        // The overlay was built on the window's renderer and the scene renderer, so it goes before
        // the base class destroys both. The display outlives the fixture, and an advert left on it
        // would keep a callback holding this fixture's pointer.
        overlay.reset();
        adsdk::AdDisplay::global().clear();
        engine.time().timeScale = 1;
        WindowFixture::TearDown();
    }
    // Draws in layers: scene, advert screen, overlay. draw() has already read the pixels back, but
    // before the overlay was there, so they are read again for the colour checks.
    void frame() {
        draw();
        screen.draw();
        overlay->draw();
        pixels = window->readPixels(width, height);
    }
    void present(float seconds) {
        adsdk::AdDisplay::FullScreen ad;
        ad.title = "Rewarded video";
        ad.network = "test";
        ad.seconds = seconds;
        ad.closed = [this](bool completed) { ended = completed; };
        ASSERT_TRUE(adsdk::AdDisplay::global().present(std::move(ad)));
    }
    // Sends a left-button event at the middle of `r` and returns whether the overlay took it. The
    // halves are whole-number divisions, so a 1x1 rectangle at (100, 400) gives exactly that
    // point.
    bool mouse(Uint32 type, SDL_Rect r) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = r.x + r.w / 2;
        e.button.y = r.y + r.h / 2;
        return overlay->handle(e);
    }
    // Needs an advert that has been drawn. The ASSERT leaves this helper, not the calling test, so
    // callers check the outcome themselves.
    void clickClose() {
        SDL_Rect close = overlay->closeButton();
        ASSERT_GT(close.w, 0);
        EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, close));
        EXPECT_TRUE(mouse(SDL_MOUSEBUTTONUP, close));
    }

    std::unique_ptr<AdOverlay> overlay;
    // Drawn by frame() alone; the engine runs of the recording test use the AdScreen that
    // showAdverts adds.
    adsdk::AdScreen screen{engine};
    std::optional<bool> ended;
};

// What the game does with adverts, the same in the recorded window and in the replay: the
// countdown and the hold, and a script's close-ad closing the advert on the screen.
void showAdverts(Engine& e) {
    e.addSystem(std::make_unique<adsdk::AdScreen>(e));
    // The result tells the input whether there was an advert to close; false is what leads to the
    // logged error in the last test.
    e.service<Input>().setAdvertCloser([] {
        if (!adsdk::AdDisplay::global().showing()) return false;
        adsdk::AdDisplay::global().close();
        return true;
    });
}

TEST_F(AdOverlayTest, AnAdvertHoldsTheGameAndClosingItEarlyIsASkip) {
    // A scale other than the usual 1 shows that the old value is restored, not merely reset to 1.
    engine.time().timeScale = 0.5f;
    present(5);
    frame();
    EXPECT_EQ(engine.time().timeScale, 0.0f) << "the game stands still under the advert";
    EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, {100, 400, 1, 1})) << "clicks go to the advert";
    EXPECT_TRUE(mouse(SDL_MOUSEBUTTONUP, {100, 400, 1, 1}));
    EXPECT_FALSE(ended) << "a click beside the close button closes nothing";

    // 2 of the 5 seconds have passed, so the close comes 3 seconds early and reports false.
    adsdk::AdDisplay::global().tick(2);
    frame();
    clickClose();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(*ended);
    // The time scale is handed back when the advert screen is next drawn, not by the click itself.
    frame();
    EXPECT_EQ(engine.time().timeScale, 0.5f) << "the game gets its own time scale back";
}

TEST_F(AdOverlayTest, ClosingAfterTheCountdownCompletesTheVideo) {
    present(5);
    frame();
    adsdk::AdDisplay::global().tick(5);
    frame();
    clickClose();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(*ended);
    EXPECT_FALSE(mouse(SDL_MOUSEBUTTONDOWN, {100, 400, 1, 1}))
        << "with no advert the game gets clicks";
}

TEST_F(AdOverlayTest, ABannerSitsAtTheTopCentre) {
    adsdk::AdDisplay::Banner b;
    b.text = "Banner";
    adsdk::AdDisplay::global().setBanner("placement", b);
    frame();
    // 320 pixels centred in 1280 span x 480 to 800: 490 lies inside, 470 outside.
    EXPECT_TRUE(looksLike(at(640 - 150, 5), Color{0.98f, 0.9f, 0.47f, 1}));
    EXPECT_TRUE(looksLike(at(640 - 170, 5), kSky)) << "320 wide, centred";
    EXPECT_TRUE(looksLike(at(640, 60), kSky)) << "50 high";
}

TEST_F(AdOverlayTest, AnAdvertClosedInARecordedPlayClosesOnTheSameFrameOfItsReplay) {
    // The game puts a 0.1 s video up at frame 3; the player closes it early, then a second one
    // after its countdown. One line per frame: the game's clock (held under the advert), whether
    // an advert is up and how the last one ended.
    auto run = [this](Engine& e, const std::function<void(long long frame)>& player) {
        std::vector<std::string> lines;
        for (long long f = 0; f < 30 && !e.quitRequested(); ++f) {
            // Presented before the frame runs, yet that frame still moves the clock: frames 0 to 3
            // bring it to 4/60 = 0.066667, where it then stands.
            if (f == 3 || f == 12) present(0.1f);
            e.frame();
            draw();
            overlay->draw();
            // The player acts after the frame is run and drawn, so a click at f can take effect at
            // f + 1 at the earliest.
            player(f);
            lines.push_back(std::to_string(e.time().frameCount) + " " +
                            std::to_string(e.time().time) + " " +
                            (adsdk::AdDisplay::global().showing() ? "up" : "-") + " " +
                            (ended ? (*ended ? "watched" : "skipped") : "none"));
        }
        return lines;
    };
    showAdverts(engine);
    std::ostringstream file;
    std::vector<std::string> played;
    {
        WindowInput input(engine);
        InputRecorder recorder(engine, input, file);
        // Close clicks now go to the recorder, which delays them to the next frame.
        overlay->setCloseHandler([&recorder] { recorder.closeAdvert(); });
        played = run(engine, [&](long long f) {
            // The first video has run at most 3 frames (0.05 s of 0.1) when clicked at 5; the
            // second has had at least 8 (0.133 s) by 20.
            if (f == 5 || f == 20) {
                clickClose();
                EXPECT_TRUE(adsdk::AdDisplay::global().showing())
                    << "a recorded close waits for the next frame, as in the replay";
            }
            if (f == 5) clickClose();  // a second click before then is the same close
        });
        // The handler refers to the recorder, which ends with this block while the overlay lives
        // on.
        overlay->setCloseHandler(nullptr);
    }
    ASSERT_EQ(played[6], "7 0.066667 - skipped") << "closed early: a skip";
    ASSERT_EQ(played[21], "22 0.166667 - watched") << "closed after the countdown";
    EXPECT_EQ(played[5], "6 0.066667 up none") << "the game's clock stands still under it";
    EXPECT_EQ(played[10], "11 0.133333 - skipped") << "the game went on between the adverts";
    // Times here run on under an advert, unlike the game's clock. The click after frame 6 is
    // stamped 7/60 = 0.116667, the one after frame 21 is 22/60 = 0.366667, and 30 frames make 0.5.
    // The double click left one line.
    EXPECT_EQ(file.str(),
              "0.000000 adverts-wait\n"
              "0.116667 close-ad\n"
              "0.366667 close-ad\n"
              "0.500000 quit\n");

    // Headless, as the game's runner replays it: the file makes adverts wait for its closes.
    std::string error;
    auto script = ScriptedInput::parse(file.str(), "recording", error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->advertsWait());
    // The first run left "watched" here; the replay's opening lines must read "none" again to
    // match.
    ended.reset();
    Engine replay;
    showAdverts(replay);
    adsdk::AdDisplay::global().setAttached(true);
    replay.service<Input>().setScript(std::move(script));
    EXPECT_EQ(run(replay, [](long long) {}), played);
}

TEST_F(AdOverlayTest, AScriptedCloseWithNoAdvertUpIsAnErrorAndClosesNothing) {
    showAdverts(engine);
    std::string error;
    auto script = ScriptedInput::parse("0 close-ad\n", "input.txt", error);
    ASSERT_TRUE(script) << error;
    // Waiting for scripted closes has to be asked for in the script; a close-ad line alone does
    // not turn it on.
    EXPECT_FALSE(script->advertsWait());
    engine.service<Input>().setScript(std::move(script));
    LogCapture log;
    engine.frame();
    // A plain string must equal the whole text of the line, including the time and the script's
    // line number.
    EXPECT_THAT(log, HasLine(LogLevel::Error,
                             "Scripted close-ad at 0 s (line 1): no advert on the screen"));
}

}  // namespace
}  // namespace wf::test
