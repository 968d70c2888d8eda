/*
 * Evaluates a piecewise linear curve and converts it to and from JSON. The constructor sorts the
 * keys, and evaluate() relies on that for its binary search.
 */
#include "farm/EasingCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/reflection/TypeRegistry.h"

EasingCurve::EasingCurve(std::vector<wf::Vec2> keys) : keys_(std::move(keys)) {
    // Stable, so keys with equal times keep their given order and form a step; at that time the
    // later key's value applies.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const wf::Vec2& a, const wf::Vec2& b) { return a.x < b.x; });
}

float EasingCurve::evaluate(float t) const {
    if (keys_.empty()) return t;
    // NaN must leave here: it compares false with all keys, so the search below would return
    // end().
    if (std::isnan(t) || t <= keys_.front().x) return keys_.front().y;
    if (t >= keys_.back().x) return keys_.back().y;
    // The returns above leave t strictly between the first and last times, so next and its
    // predecessor both exist. With keys (0, 0), (0.5, 0.8), (1, 1) and t = 0.75 the result is 0.8
    // + 0.2 * 0.25 / 0.5 = 0.9.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float x, const wf::Vec2& k) { return x < k.x; });
    const wf::Vec2& b = *next;
    const wf::Vec2& a = *(next - 1);
    float span = b.x - a.x;
    return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
}

bool wf::FieldCodec<EasingCurve>::read(EasingCurve& v, const Json& j, LoadContext& ctx,
                                       std::string& err) {
    if (!j.is_array() || j.empty()) {
        err = "a list of [time, value] keys";
        return false;
    }
    std::vector<wf::Vec2> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        wf::Vec2 k;
        std::string inner;
        if (!wf::FieldCodec<wf::Vec2>::read(k, j[i], ctx, inner) || !std::isfinite(k.x) ||
            !std::isfinite(k.y)) {
            err = "key " + std::to_string(i) + ": a [time, value] pair of numbers";
            return false;
        }
        keys.push_back(k);
    }
    // Reached once the whole list is valid; a bad key leaves v unchanged.
    v = EasingCurve(std::move(keys));
    return true;
}

wf::Json wf::FieldCodec<EasingCurve>::write(const EasingCurve& v) {
    Json out = Json::array();
    for (const wf::Vec2& k : v.keys()) out.push_back(Json::array({k.x, k.y}));
    return out;
}
