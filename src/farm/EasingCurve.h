#pragma once
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/JsonFwd.h"

// A curve through key points (time, value), straight between them and flat beyond the ends;
// the wheel's easing maps normalised time 0..1 to the share 0..1 of its turn.
class EasingCurve {
public:
    EasingCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit EasingCurve(std::vector<wf::Vec2> keys);

    float evaluate(float t) const;
    const std::vector<wf::Vec2>& keys() const { return keys_; }

private:
    std::vector<wf::Vec2> keys_;
};

// In scene files: a list of [time, value] pairs, at least one.
template <>
struct wf::FieldCodec<EasingCurve> {
    static bool read(EasingCurve& v, const Json& j, LoadContext& ctx, std::string& err);
    static Json write(const EasingCurve& v);
};
