/*
 * Samples the crowd's diversity indices into a bounded queue at a paced rate, and works out the
 * span to plot for one of the sampled fields.
 */
#include "crowd/DiversitySeries.h"

#include <algorithm>

bool DiversitySeries::observe(float time) {
    if (started_ && time < next_) return false;
    const Crowd::Log::Indices now = Crowd::Log::compute();
    // With nobody alive the indices are 0 by convention, not a fall in diversity: no point.
    if (now.living == 0) return false;
    add(time, now);
    return true;
}

void DiversitySeries::add(float time, const Crowd::Log::Indices& indices) {
    started_ = true;
    // Counted from the actual time, not the previous due time: with a step of 1, a point taken
    // late at 1.3 makes 2.3 the next due.
    next_ = time + every_;
    points_.push_back({time, indices.shannon, indices.evenness});
    while (points_.size() > capacity_) points_.pop_front();
}

DiversitySeries::Range DiversitySeries::range(double Point::*series, double minimumSpan) const {
    if (points_.empty()) return {0, minimumSpan};
    auto [lo, hi] = std::minmax_element(points_.begin(), points_.end(),
                                        [&](auto& a, auto& b) { return a.*series < b.*series; });
    Range r{(*lo).*series, (*hi).*series};
    if (r.high - r.low < minimumSpan) {
        const double mid = (r.low + r.high) / 2;
        // Values 0.50 to 0.52 with a minimum of 0.1 become 0.46 to 0.56.
        r = {mid - minimumSpan / 2, mid + minimumSpan / 2};
    }
    return r;
}
