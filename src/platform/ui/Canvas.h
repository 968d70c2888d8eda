#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// The root of a UI tree. Its rectangles are laid out in reference pixels (1280x720 unless set),
// origin at the bottom left; the window scales the reference area to fit.
class Canvas : public Component {
public:
    static void describe(TypeBuilder<Canvas>& t);

    Vec2 referenceResolution{1280, 720};
    int sortingOrder = 0;  // higher canvases are drawn over lower ones
};

}  // namespace wf
