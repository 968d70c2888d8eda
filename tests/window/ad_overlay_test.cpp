/*
 * Checks the advert overlay through its pixels, its handling of clicks and the game's time scale.
 * Each test puts an advert or a banner into the process-wide AdDisplay and draws a frame;
 * full-screen adverts then have their countdown moved on with tick() before the close button is
 * clicked. The advert's closed callback reports back through `ended`.
 */
#include <optional>

#include "WindowFixture.h"
#include "platform/adsdk/AdDisplay.h"
#include "platform/window/AdOverlay.h"

namespace wf::test {
namespace {

// The overlay over an empty scene: what the networks put up, and the player's clicks on it.
struct AdOverlayTest : WindowFixture {
    void SetUp() override {
        WindowFixture::SetUp();
        camera({0, 0, -10}, {0, 0, 0});
        overlay = std::make_unique<AdOverlay>(engine, window->renderer(), *renderer);
    }
    void TearDown() override {
        // The overlay was built on the window's renderer and the scene renderer, so it goes before
        // the base class destroys both.
        overlay.reset();
        adsdk::AdDisplay::global().clear();
        engine.time().timeScale = 1;
        WindowFixture::TearDown();
    }
    void frame() {
        draw();
        overlay->draw();
        // draw() read the pixels before the overlay was painted, so they are read again.
        pixels = window->readPixels(width, height);
    }
    void present(float seconds) {
        adsdk::AdDisplay::FullScreen ad;
        ad.title = "Rewarded video";
        ad.network = "test";
        ad.seconds = seconds;
        // `ended` stays empty until the advert closes, which keeps "still open" apart from a skip
        // (false).
        ad.closed = [this](bool completed) { ended = completed; };
        ASSERT_TRUE(adsdk::AdDisplay::global().present(std::move(ad)));
    }
    bool mouse(Uint32 type, SDL_Rect r) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = r.x + r.w / 2;
        e.button.y = r.y + r.h / 2;
        return overlay->handle(e);
    }
    void clickClose() {
        SDL_Rect close = overlay->closeButton();
        ASSERT_GT(close.w, 0);
        EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, close));
        EXPECT_TRUE(mouse(SDL_MOUSEBUTTONUP, close));
    }

    std::unique_ptr<AdOverlay> overlay;
    std::optional<bool> ended;
};

TEST_F(AdOverlayTest, AnAdvertHoldsTheGameAndClosingItEarlyIsASkip) {
    // A scale other than 1 shows that the old value comes back, not a default.
    engine.time().timeScale = 0.5f;
    present(5);
    frame();
    EXPECT_EQ(engine.time().timeScale, 0.0f) << "the game stands still under the advert";
    EXPECT_TRUE(mouse(SDL_MOUSEBUTTONDOWN, {100, 400, 1, 1})) << "clicks go to the advert";
    EXPECT_TRUE(mouse(SDL_MOUSEBUTTONUP, {100, 400, 1, 1}));
    EXPECT_FALSE(ended) << "a click beside the close button closes nothing";

    // Only 2 of the 5 seconds have passed, so closing now reports false.
    adsdk::AdDisplay::global().tick(2);
    frame();
    clickClose();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(*ended);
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
    // 320 centred on 640 covers x 480 to 800, so 490 is banner and 470 is sky.
    EXPECT_TRUE(looksLike(at(640 - 150, 5), Color{0.98f, 0.9f, 0.47f, 1}));
    EXPECT_TRUE(looksLike(at(640 - 170, 5), kSky)) << "320 wide, centred";
    EXPECT_TRUE(looksLike(at(640, 60), kSky)) << "50 high";
}

}  // namespace
}  // namespace wf::test
