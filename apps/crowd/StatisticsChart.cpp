/*
 * Draws the town's statistics into a pixel buffer in memory and hands it to a PNG writer, with no
 * window involved. `render` sets the time range, puts down the title and the vertical time grid
 * across the panels, then has `plotPanel` add each panel's value grid, axes, curves and legend.
 * Shapes overwrite what lies under them, so this order is what keeps the curves above the grid
 * lines. Letters come from SDL_ttf as small surfaces and are blended in by their alpha.
 */
#include "crowd/StatisticsChart.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "platform/window/FontCache.h"
#include "platform/window/PngWriter.h"

namespace {

using Row = Crowd::PopulationCensus::Row;
constexpr int kW = StatisticsChart::kWidth, kH = StatisticsChart::kHeight;
// The margins hold text: value labels go left of kLeft, and the 210 pixels right of kRight take
// the legend.
constexpr float kLeft = 90, kRight = kW - 210, kTop = 60, kBottom = kH - 60, kGap = 34;
constexpr std::uint32_t kInk = 0xFF303030u, kGrid = 0xFFE2E2E2u, kAxis = 0xFF606060u;

struct Canvas {
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kW * kH, 0xFFFFFFFFu);
    // Clips to the picture, so `line` and `fill` may run past its edges.
    void dot(int x, int y, std::uint32_t c) {
        if (x >= 0 && x < kW && y >= 0 && y < kH) px[static_cast<size_t>(y * kW + x)] = c;
    }
    // Takes more steps than the longer side has pixels, so the line has no gaps, and n is at least
    // 1 even when both ends meet. From (0, 0) to (10, 4), n is 11 and 12 dots are placed.
    // Thickness grows downwards from y. The ends must be finite, which plotPanel checks for the
    // curves.
    void line(float x0, float y0, float x1, float y1, std::uint32_t c, int thick = 1) {
        const int n = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int k = 0; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            for (int d = 0; d < thick; ++d) dot(x, y + d, c);
        }
    }
    void fill(int x, int y, int w, int h, std::uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) dot(i, j, c);
    }
    // Blends an ARGB8888 surface's pixels in at (x, y).
    void blend(SDL_Surface* s, int x, int y) {
        SDL_LockSurface(s);
        for (int j = 0; j < s->h; ++j) {
            // The pitch is in bytes and may be wider than the row's pixels, so rows are found by
            // byte offset.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + j * s->pitch);
            for (int i = 0; i < s->w; ++i) {
                const int X = x + i, Y = y + j;
                if (X < 0 || X >= kW || Y < 0 || Y >= kH) continue;
                const std::uint32_t src = row[i];
                const std::uint32_t a = src >> 24;
                if (a == 0) continue;
                std::uint32_t& dst = px[static_cast<size_t>(Y * kW + X)];
                // Mixes one channel and puts it back in its place in the word: ink 0x30 (48) with
                // alpha 128 over white gives (48 * 128 + 255 * 127) / 255 = 151.
                auto mix = [&](int shift) {
                    const std::uint32_t s8 = (src >> shift) & 0xFF, d8 = (dst >> shift) & 0xFF;
                    return ((s8 * a + d8 * (255 - a)) / 255) << shift;
                };
                dst = 0xFF000000u | mix(16) | mix(8) | mix(0);
            }
        }
        SDL_UnlockSurface(s);
    }
};

// Words on the chart through SDL_ttf, straight into the pixels (no window or renderer needed).
class Lettering {
public:
    Lettering() : ready_(TTF_Init() == 0) {}
    ~Lettering() {
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
        if (ready_) TTF_Quit();
    }
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    enum class Align { Left, Center, Right };
    // `y` is the text's vertical middle.
    void text(Canvas& c, const std::string& s, int size, float x, float y, std::uint32_t colour,
              Align align = Align::Left) {
        TTF_Font* f = font(size);
        if (!f || s.empty()) return;
        SDL_Color col{static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                      static_cast<Uint8>(colour), 255};
        SDL_Surface* raw = TTF_RenderUTF8_Blended(f, s.c_str(), col);
        if (!raw) return;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!argb) return;
        int left = static_cast<int>(std::lround(x));
        if (align == Align::Center) left -= argb->w / 2;
        if (align == Align::Right) left -= argb->w;
        c.blend(argb, left, static_cast<int>(std::lround(y)) - argb->h / 2);
        SDL_FreeSurface(argb);
    }

private:
    TTF_Font* font(int size) {
        if (!ready_) return nullptr;
        auto it = fonts_.find(size);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = TTF_OpenFont(wf::FontCache::defaultFontFile(), size);
        // A font that fails to open is kept as null, so a missing file is tried once a size and
        // the text is then left out.
        fonts_[size] = f;
        return f;
    }
    bool ready_;
    std::map<int, TTF_Font*> fonts_;
};

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `parts`.
double niceStep(double span, int parts) {
    // Also catches NaN, for which `span > 0` is false; the log10 below needs a positive number.
    if (!(span > 0) || !std::isfinite(span)) return 1;
    // A span of 130 in 4 parts gives raw 32.5 and p 10; 10 and 20 are too small, so the step is
    // 50.
    const double raw = span / parts;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * p) return m * p;
    return 10 * p;
}

std::string number(double v, double step) {
    char buf[32];
    // As many decimals as the step needs: for 0.05 the logarithm gives 1.3, so 2. The 1e-9 keeps a
    // step of 0.1 at one decimal should its logarithm land just above 1.
    const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 6), v);
    return buf;
}

struct Series {
    const char* name;
    std::uint32_t colour;
    std::function<double(const Row&)> value;
};

void plotPanel(Canvas& c, Lettering& words, int k, const char* title,
               const std::vector<Series>& series, const std::vector<Row>& rows, bool fromZero,
               float t0, float t1) {
    const StatisticsChart::Box b = StatisticsChart::panel(k);
    double lo = fromZero ? 0 : INFINITY, hi = -INFINITY;
    for (const Row& r : rows)
        for (const Series& s : series) {
            const double v = s.value(r);
            if (!std::isfinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
    if (hi - lo < 1e-9) {
        // A flat series sits in the middle of a small range round its value.
        const double pad = std::max(std::abs(hi) * 0.1, 0.5);
        // A steady 20 gets a pad of 2 and runs from 18 to 22; an all-zero series drawn from zero
        // gets 0 to 0.5.
        lo = fromZero ? 0 : lo - pad;
        hi = hi + pad;
    }
    const double step = niceStep(hi - lo, 4);
    // Rounds outwards to whole steps so that both ends carry a labelled grid line: 0 to 130 with a
    // step of 50 becomes 0 to 150. The padding above keeps hi over lo, which gives `py` a range to
    // divide by.
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    auto py = [&](double v) {
        return b.bottom - (b.bottom - b.top) * static_cast<float>((v - lo) / (hi - lo));
    };
    // Repeated adding drifts, and the small allowance keeps the top line from being lost.
    for (double v = lo; v <= hi + step * 1e-6; v += step) {
        const float y = py(v);
        c.line(b.left, y, b.right, y, kGrid);
        words.text(c, number(v, step), 13, b.left - 8, y, kInk, Lettering::Align::Right);
    }
    c.line(b.left, b.top, b.left, b.bottom, kAxis);
    c.line(b.left, b.bottom, b.right, b.bottom, kAxis);
    words.text(c, title, 15, b.left, b.top - 12, kInk);

    auto px = [&](float t) { return b.left + (b.right - b.left) * (t - t0) / (t1 - t0); };
    float legendY = b.top + 8;
    for (const Series& s : series) {
        for (size_t i = 1; i < rows.size(); ++i) {
            const double v0 = s.value(rows[i - 1]), v1 = s.value(rows[i]);
            // A non-finite value leaves a gap in the curve instead of reaching the integer
            // conversion in `line`.
            if (!std::isfinite(v0) || !std::isfinite(v1)) continue;
            c.line(px(rows[i - 1].time), py(v0), px(rows[i].time), py(v1), s.colour, 2);
        }
        c.fill(static_cast<int>(b.right) + 16, static_cast<int>(legendY) - 2, 18, 4, s.colour);
        std::string label = s.name;
        if (!rows.empty()) {
            char now[32];
            const double v = s.value(rows.back());
            // Counts whole, measures to four figures.
            if (std::abs(v) < 1e12 && v == std::floor(v))
                std::snprintf(now, sizeof now, " %.0f", v);
            else
                std::snprintf(now, sizeof now, " %.4g", v);
            label += now;
        }
        words.text(c, label, 13, b.right + 40, legendY, kInk);
        legendY += 20;
    }
}

}  // namespace

StatisticsChart::Box StatisticsChart::panel(int k) {
    // Four panels share the height left by three gaps: (780 - 102) / 4 = 169.5, so the tops lie at
    // 60, 263.5, 467 and 670.5 and the last panel ends at 840.
    const float h = (kBottom - kTop - 3 * kGap) / 4;
    const float top = kTop + static_cast<float>(k) * (h + kGap);
    return {kLeft, top, kRight, top + h};
}

std::vector<std::uint32_t> StatisticsChart::render(const std::vector<Row>& rows) {
    Canvas c;
    Lettering words;
    const float t0 = rows.empty() ? 0 : rows.front().time;
    // Kept a little past t0, since the time scale divides by t1 - t0 and a single row would make
    // that 0.
    const float t1 = rows.empty() ? 1 : std::max(rows.back().time, t0 + 1e-3f);
    char title[160];
    std::snprintf(title, sizeof title, "The town over %.0f s of game time (%zu samples)",
                  static_cast<double>(t1), rows.size());
    words.text(c, rows.size() < 2 ? "The town: too few samples for a chart" : title, 20, kW / 2.0f,
               24, kInk, Lettering::Align::Center);

    // The time axis under the last panel, in minutes once the run is long.
    const Box b = panel(3);
    const bool minutes = t1 - t0 >= 600;
    const double unit = minutes ? 60 : 1;
    const double step = niceStep((t1 - t0) / unit, 6);
    // Starts at the first whole step at or after t0. Rows from 10 s to 3600 s are labelled in
    // minutes: the span of 59.8 in 6 parts gives a step of 10, with ticks at 10, 20 and on to 60.
    for (double v = std::ceil(t0 / unit / step) * step; v * unit <= t1 + 1e-3; v += step) {
        const float x =
            b.left + (b.right - b.left) * static_cast<float>((v * unit - t0) / (t1 - t0));
        for (int k = 0; k < 4; ++k) {
            const Box p = panel(k);
            c.line(x, p.top, x, p.bottom, kGrid);
        }
        c.line(x, b.bottom, x, b.bottom + 5, kAxis);
        words.text(c, number(v, step), 13, x, b.bottom + 16, kInk, Lettering::Align::Center);
    }
    words.text(c, minutes ? "game time (minutes)" : "game time (seconds)", 14,
               (b.left + b.right) / 2, b.bottom + 38, kInk, Lettering::Align::Center);

    using S = Series;
    plotPanel(c, words, 0, "Citizens by life state",
              {S{"alive", kAlive, [](const Row& r) { return double(r.vivo); }},
               S{"zombie", kZombie, [](const Row& r) { return double(r.zombie); }},
               S{"other", kOther, [](const Row& r) { return double(r.other); }}},
              rows, true, t0, t1);
    // The axis does not start from zero here, so that small movements of the means stay visible.
    plotPanel(
        c, words, 1, "Mean energy and connectedness",
        {S{"energy", kEnergy, [](const Row& r) { return r.meanEnergy; }},
         S{"connectedness", kConnectedness, [](const Row& r) { return r.meanConnectedness; }}},
        rows, false, t0, t1);
    plotPanel(c, words, 2, "Genetic diversity (Shannon index at most ln 8 = 2.079)",
              {S{"Shannon", kShannon, [](const Row& r) { return r.indices.shannon; }},
               S{"evenness", kEvenness, [](const Row& r) { return r.indices.evenness; }}},
              rows, true, t0, t1);
    plotPanel(
        c, words, 3, "Interactions so far",
        {S{"interactions", kInteractions, [](const Row& r) { return double(r.interactions); }}},
        rows, true, t0, t1);

    return c.px;
}

bool StatisticsChart::write(const std::filesystem::path& file, const std::vector<Row>& rows,
                            std::string& error) {
    const std::vector<std::uint32_t> px = render(rows);
    return wf::PngWriter::write(file, kWidth, kHeight, px.data(), kWidth, error);
}
