// The farm as a player sees it: the wheel of fortune's round face, whose coloured sectors turn with
// the wheel so that the sector under the pointer is the one whose prize is won, and the board's
// picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/StaticVariables.h"
#include "farm/Spin.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/RoundImage.h"
#include "screen/ScreenFixture.h"

namespace wf::test {
namespace {

struct FarmScreenTest : ScreenFixture {
    void SetUp() override {
        ScreenFixture::SetUp();
        StaticVariables::LevelCounter = 5;
    }
    void TearDown() override { StaticVariables::LevelCounter = 1; }

    static bool near(std::uint32_t pixel, Color c) {
        auto ch = [&](int shift) { return static_cast<int>((pixel >> shift) & 0xff); };
        auto want = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
        return std::abs(ch(16) - want(c.r)) <= 6 && std::abs(ch(8) - want(c.g)) <= 6 &&
               std::abs(ch(0) - want(c.b)) <= 6;
    }

    SceneRenderer& wide = screen(1280, 720);
};

TEST_F(FarmScreenTest, TheFaceIsRoundAndTheSectorUnderThePointerIsTheOneWon) {
    ASSERT_TRUE(game.load("Gameplay"));
    game.seconds(3);  // the black cover over the scene's start has faded
    game.object("Canvas/Wheel")->setActive(true);
    GameObject& disc = *game.object("Canvas/Wheel/Disc");
    auto* face = disc.getComponent<RoundImage>();
    ASSERT_NE(face, nullptr);
    auto* spin = disc.getComponent<Spin>();
    ASSERT_EQ(face->sectors.size(), spin->prize.size()) << "one colour per prize";

    // The disc is 300 canvas pixels wide, centred 10 above the middle of the 1280 x 720 screen.
    const int cx = 640, cy = 350, r = 150;
    for (int sector : {0, 1, 3, 6}) {
        SCOPED_TRACE(sector);
        disc.transform().setLocalEulerAngles({0, 0, spin->anglePerItem * sector});
        game.frames(1);
        draw(wide);
        // Just under the pointer, between the hub and the rim: the won sector's colour, and
        // (with neighbours of other colours) not the sectors on either side.
        std::uint32_t top = at(cx, cy - r + 40);
        EXPECT_TRUE(near(top, face->sectors[static_cast<size_t>(sector)]))
            << std::hex << top << " under the pointer";
        // The corners of the disc's square stay the backdrop's: no sector colour there.
        for (auto [x, y] : {std::pair{cx - r + 8, cy - r + 8}, std::pair{cx + r - 8, cy + r - 8}})
            for (const Color& c : face->sectors) EXPECT_FALSE(near(at(x, y), c)) << x << "," << y;
    }
}

TEST_F(FarmScreenTest, TheBoardShowsItsPicture) {
    ASSERT_TRUE(game.load("Gameplay"));
    game.seconds(3);  // the black cover over the scene's start has faded
    // The camera straight in front of the board, looking at its middle.
    Transform& board = game.object("Billboard")->transform();
    Transform& eye = game.object("Main Camera")->transform();
    eye.setPosition(board.position() + board.rotation() * Vec3{0, 0, -14});
    eye.setRotation(board.rotation());
    game.object("Canvas")->setActive(false);  // the world alone
    draw(wide);
    // The middle of the sunrise is its sun: yellow, not the board's off-white.
    std::uint32_t middle = at(640, 360);
    int r = (middle >> 16) & 0xff, g = (middle >> 8) & 0xff, b = middle & 0xff;
    EXPECT_TRUE(r > 120 && g > r * 0.7 && g < r * 0.95 && b < r * 0.4) << std::hex << middle;
}

}  // namespace
}  // namespace wf::test
