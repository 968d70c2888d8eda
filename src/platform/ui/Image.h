#pragma once
#include <array>
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// How a partly filled image is cut.
enum class FillMethod { Horizontal, Vertical, Radial };
template <>
struct EnumNames<FillMethod> {
    static constexpr std::array<const char*, 3> kNames{"horizontal", "vertical", "radial"};
};

// A coloured UI rectangle with an optional sprite, shown filled to a fraction (bars, timers).
class Image : public Component {
public:
    // A fraction that stays within 0..1 however it is set or loaded.
    struct Fraction {
        float value = 1;
    };

    static void describe(TypeBuilder<Image>& t);

    float fillAmount() const { return fill_.value; }
    // Clamped to 0..1 (a non-number reads as 0). Any time.
    void setFillAmount(float amount);

    Color color{1, 1, 1, 1};
    std::string sprite;  // sprite name for the window; empty draws a plain rectangle
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: 0 left/bottom/top-of-circle, 1 right/top; radial fills go clockwise.
    int fillOrigin = 0;
    bool raycastTarget = true;  // whether it catches clicks

private:
    Fraction fill_;
};

}  // namespace wf
