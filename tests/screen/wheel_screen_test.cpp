// The farm's wheel of fortune as a player sees it: a round face whose coloured sectors turn with
// the wheel, so the sector under the pointer is the one whose prize is won.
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

struct WheelScreenTest : ScreenFixture {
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

TEST_F(WheelScreenTest, TheFaceIsRoundAndTheSectorUnderThePointerIsTheOneWon) {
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

}  // namespace
}  // namespace wf::test
