/*
 * Keeps an image's fill fraction within 0..1, because both the JSON codec and setFillAmount pass
 * their input through clampFraction.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/reflection/TypeRegistry.h"

namespace wf {

// The fill fraction is written as a number in 0..1.
template <>
struct FieldCodec<Image::Fraction> {
    static bool read(Image::Fraction& v, const Json& j, LoadContext&, std::string& err);
    static Json write(const Image::Fraction& v) { return Json(v.value); }
};

namespace {

float clampFraction(float v) {
    // NaN is tested first because it compares false with both bounds, so a clamp could let it
    // through.
    return std::isnan(v) ? 0.0f : mathf::clamp01(v);
}

}  // namespace

bool FieldCodec<Image::Fraction>::read(Image::Fraction& v, const Json& j, LoadContext&,
                                       std::string& err) {
    if (!j.is_number()) {
        err = "a number (0 to 1)";
        return false;
    }
    // A number out of range is accepted and clamped, so 1.5 loads as 1. Only a value that is not a
    // number fails, and it leaves v unchanged.
    v.value = clampFraction(j.get<float>());
    return true;
}

// fillAmount is bound to the Fraction wrapper, not to a plain float, which is what selects the
// codec above.
void Image::describe(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillAmount", &Image::fill_)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("raycastTarget", &Image::raycastTarget)
        .op("SetFillAmount", &Image::setFillAmount);
}

void Image::setFillAmount(float amount) {
    fill_.value = clampFraction(amount);
}

}  // namespace wf
