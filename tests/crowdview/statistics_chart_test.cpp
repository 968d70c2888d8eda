/*
 * Checks the picture that StatisticsChart::render makes from census rows by looking up single
 * colours in it, not by comparing whole images. The row helper builds the samples, render turns
 * them into one flat pixel array, and firstRowOf finds the height of a series in one pixel column
 * of a panel. One test compares heights found that way with values worked out by hand, the other
 * feeds render too few samples for a line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "crowd/StatisticsChart.h"

namespace {

using Row = Crowd::PopulationCensus::Row;

// Connectedness and both diversity indices are the same in every sample, so only time and the four
// other arguments set samples apart.
Row row(float time, int alive, int zombie, double energy, long long interactions) {
    Row r;
    r.time = time;
    r.vivo = alive;
    r.zombie = zombie;
    r.meanEnergy = energy;
    r.meanConnectedness = 50;
    r.indices.shannon = 1.5;
    r.indices.evenness = 0.75;
    r.interactions = interactions;
    return r;
}

// The row of the first pixel of `colour` in the column at `x`, from the top of the panel.
std::optional<int> firstRowOf(const std::vector<std::uint32_t>& px, StatisticsChart::Box b, int x,
                              std::uint32_t colour) {
    // The scan goes down and takes in both edges of the box, so a thick line is reported by its
    // upper edge and one lying on the bottom edge is still found.
    for (int y = static_cast<int>(b.top); y <= static_cast<int>(b.bottom); ++y)
        if (px[static_cast<size_t>(y * StatisticsChart::kWidth + x)] == colour) return y;
    return std::nullopt;
}

TEST(StatisticsChart, EachSeriesIsPlottedInItsPanelAtItsValue) {
    // Counts on 0..10, energy and connectedness on 40..60, diversity on 0..1.5, interactions on
    // 0..400.
    const std::vector<Row> rows = {row(0, 10, 0, 40, 0), row(60, 8, 2, 50, 100),
                                   row(120, 6, 4, 60, 400)};
    const std::vector<std::uint32_t> px = StatisticsChart::render(rows);
    ASSERT_EQ(px.size(), size_t{StatisticsChart::kWidth} * StatisticsChart::kHeight);
    struct Case {
        int panel;
        std::uint32_t colour;
        double share;  // of the panel's height, from its bottom, at the last sample
    };
    // Shares come from the last row and the panel ranges: 6 alive on 0..10 is 0.6, energy 60 on
    // 40..60 is 1.0, evenness 0.75 on 0..1.5 is 0.5.
    const Case cases[] = {
        {0, StatisticsChart::kAlive, 0.6},    {0, StatisticsChart::kZombie, 0.4},
        {1, StatisticsChart::kEnergy, 1.0},   {2, StatisticsChart::kShannon, 1.0},
        {2, StatisticsChart::kEvenness, 0.5}, {3, StatisticsChart::kInteractions, 1.0},
    };
    for (const Case& c : cases) {
        const StatisticsChart::Box b = StatisticsChart::panel(c.panel);
        const int x = static_cast<int>(b.right) - 1;
        const auto y = firstRowOf(px, b, x, c.colour);
        ASSERT_TRUE(y) << "panel " << c.panel << " colour " << std::hex << c.colour;
        // Pixel rows count downwards, so the share is taken off the bottom: 0 gives b.bottom and 1
        // gives b.top.
        const double expected = b.bottom - (b.bottom - b.top) * c.share;
        EXPECT_NEAR(*y, expected, 3) << "panel " << c.panel << " colour " << std::hex << c.colour;
        for (int other = 0; other < 4; ++other) {
            if (other == c.panel) continue;
            EXPECT_FALSE(firstRowOf(px, StatisticsChart::panel(other), x, c.colour))
                << "colour " << std::hex << c.colour << " also in panel " << other;
        }
    }
    // The energy starts at the bottom of its range: the line climbs from left to right.
    const StatisticsChart::Box e = StatisticsChart::panel(1);
    const auto start = firstRowOf(px, e, static_cast<int>(e.left) + 2, StatisticsChart::kEnergy);
    ASSERT_TRUE(start);
    EXPECT_NEAR(*start, e.bottom, 3);
}

TEST(StatisticsChart, TooFewSamplesStillMakeAPicture) {
    // No sample, then a single one: neither gives two points to join.
    for (const std::vector<Row>& rows :
         {std::vector<Row>{}, std::vector<Row>{row(5, 3, 0, 10, 1)}}) {
        const std::vector<std::uint32_t> px = StatisticsChart::render(rows);
        ASSERT_EQ(px.size(), size_t{StatisticsChart::kWidth} * StatisticsChart::kHeight);
        // Only the lowest byte of a pixel decides whether it is dark, and only the top 50 rows are
        // counted, where the title stands.
        int dark = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < StatisticsChart::kWidth; ++x)
                if ((px[static_cast<size_t>(y * StatisticsChart::kWidth + x)] & 0xFF) < 0x80)
                    ++dark;
        EXPECT_GT(dark, 50) << "the title says why there is no line";
    }
}

}  // namespace
