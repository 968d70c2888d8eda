#include <gtest/gtest.h>

#include "core/StaticVariables.h"
#include "platform/engine/Engine.h"
#include "platform/store/Prefs.h"
#include "screen/ScreenFixture.h"

namespace wf::test {
namespace {

// The results screen at 1280x720 as a player sees it after a fight.
struct ResultsScreenTest : ScreenFixture {
    void TearDown() override { StaticVariables::LevelCounter = 1; }

    SceneRenderer& wide = screen(1280, 720);

    // Gold pixels (the reward's letters, the achievement banner) in a band of rows.
    int gold(int y0, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint32_t p = at(x, y);
                int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                if (r > 200 && g > 150 && b < 110) ++n;
            }
        return n;
    }
    struct Seen {
        int banner, middle;  // gold under the top edge; gold over the panel's middle
    };
    Seen look() {
        draw(wide);
        return {gold(90, 160), gold(330, 460)};
    }
};

// A win is told in big gold: the achievement across the top and the reward over the panel, both
// arriving (small or absent in the first frame, full a second later). A loss shows neither.
TEST_F(ResultsScreenTest, AWinsRewardAndAchievementArriveBigAndGold) {
    struct Case {
        const char* what;
        int levelSuccess, timesUp;
        bool shown;
    } cases[] = {{"won at level 3", 1, 0, true}, {"knocked out", 0, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wf::Prefs::deleteAll();
        StaticVariables::LevelCounter = 3;  // "First Pounce"
        wf::Prefs::setInt("LevelSuccess", c.levelSuccess);
        wf::Prefs::setInt("TimesUp", c.timesUp);
        wf::Prefs::setInt("Bet", 200);
        ASSERT_TRUE(game.load("GameOver"));
        game.frames(1);
        Seen first = look();
        game.seconds(1.2f);
        Seen settled = look();
        if (c.shown) {
            // The banner is 680x136 of gold; the letters of "+700 coins" at 64 px.
            EXPECT_GT(settled.banner, 30000);
            EXPECT_GT(settled.middle, 2500);
            EXPECT_LT(first.banner * 4, settled.banner) << "the banner grows in";
            EXPECT_LT(first.middle * 4, settled.middle) << "the reward pops in";
        } else {
            EXPECT_LT(settled.banner, 500);
            EXPECT_LT(settled.middle, 500);
        }
    }
}

}  // namespace
}  // namespace wf::test
