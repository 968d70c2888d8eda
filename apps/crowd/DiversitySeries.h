#pragma once
#include <cstddef>
#include <deque>

#include "crowd/population/Log.h"

// The diversity indices over time for the window's live chart: a point every `every` seconds
// of game time, the latest `capacity` points kept.
class DiversitySeries {
public:
    struct Point {
        float time = 0;
        double shannon = 0;
        double evenness = 0;
    };
    // The span a series covers, widened to at least `minimumSpan` around its middle so that a
    // flat line sits in the middle of its plot.
    struct Range {
        double low = 0, high = 1;
    };

    explicit DiversitySeries(std::size_t capacity = 150, float every = 1.0f)
        : capacity_(capacity), every_(every) {}

    // Takes a point of the factory's citizens now when one is due (the first call always) and
    // somebody is alive; true when it did.
    bool observe(float time);
    void add(float time, const Crowd::Log::Indices& indices);

    const std::deque<Point>& points() const { return points_; }
    std::size_t capacity() const { return capacity_; }
    Range range(double Point::*series, double minimumSpan) const;

private:
    std::deque<Point> points_;
    std::size_t capacity_;
    float every_;
    float next_ = 0;
    bool started_ = false;
};
