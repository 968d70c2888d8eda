/*
 * Draws census rows as three coloured polylines over a light grid in an in-memory pixel buffer,
 * then hands the buffer to the PNG writer, whose result is returned. Values are clamped to 0..1
 * before mapping to y, so the curves share one scale. With fewer than two rows only the grid and
 * axes appear.
 */
#include "crowd/StatisticsChart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/window/PngWriter.h"

namespace {

constexpr int kWidth = 900, kHeight = 420, kMargin = 30;

struct Canvas {
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kWidth * kHeight, 0xFFFFFFFFu);
    // Points outside the image are dropped, so line() needs no clipping of its own.
    void dot(int x, int y, std::uint32_t c) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
            px[static_cast<size_t>(y * kWidth + x)] = c;
    }
    void line(float x0, float y0, float x1, float y1, std::uint32_t c) {
        // n exceeds the longer side, so neighbouring samples lie less than a pixel apart and leave
        // no holes. The + 1 also keeps n above 0 for a zero-length line, where t would divide by
        // zero.
        const int n = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int k = 0; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            dot(x, y, c);
            dot(x, y + 1, c);
        }
    }
};

}  // namespace

bool StatisticsChart::write(const std::filesystem::path& file,
                            const std::vector<Crowd::PopulationCensus::Row>& rows,
                            std::string& error) {
    Canvas c;
    const float left = kMargin, right = kWidth - kMargin, top = kMargin, bottom = kHeight - kMargin;
    for (int k = 0; k <= 4; ++k) {
        const float y = top + (bottom - top) * static_cast<float>(k) / 4.0f;
        c.line(left, y, right, y, 0xFFDDDDDDu);
    }
    c.line(left, bottom, right, bottom, 0xFF444444u);
    c.line(left, top, left, bottom, 0xFF444444u);
    if (rows.size() >= 2) {
        // Rows must be in time order: the first and last set the ends of the x axis.
        const float t0 = rows.front().time, t1 = std::max(rows.back().time, t0 + 1e-3f);
        auto px = [&](float t) { return left + (right - left) * (t - t0) / (t1 - t0); };
        auto py = [&](double v) {
            // Image rows grow downwards, so 0 lands at y 390, 0.5 at 210 and 1 at 30.
            return bottom - (bottom - top) * static_cast<float>(std::clamp(v, 0.0, 1.0));
        };
        // Shannon over ln 8 (its largest value), evenness, and the living share.
        auto series = [&](auto value, std::uint32_t colour) {
            for (size_t k = 1; k < rows.size(); ++k)
                c.line(px(rows[k - 1].time), py(value(rows[k - 1])), px(rows[k].time),
                       py(value(rows[k])), colour);
        };
        series([](const auto& r) { return r.indices.shannon / 2.0794415416798357; }, 0xFF1F5FBFu);
        series([](const auto& r) { return r.indices.evenness; }, 0xFFE08020u);
        series(
            [](const auto& r) {
                const int all = r.vivo + r.zombie + r.other;
                return all > 0 ? static_cast<double>(r.vivo) / all : 0.0;
            },
            0xFF30A050u);
    }
    return wf::PngWriter::write(file, kWidth, kHeight, c.px.data(), kWidth, error);
}
