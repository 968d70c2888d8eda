#pragma once
#include <array>
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// Where a text sits inside its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::array<const char*, 9> kNames{
        "upper-left",   "upper-center", "upper-right",  "middle-left", "middle-center",
        "middle-right", "lower-left",   "lower-center", "lower-right"};
};

// A line or block of UI text.
class Text : public Component {
public:
    static void describe(TypeBuilder<Text>& t);

    std::string text;
    int fontSize = 14;  // canvas pixels
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextAlignment alignment = TextAlignment::UpperLeft;
};

}  // namespace wf
