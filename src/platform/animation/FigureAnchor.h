#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// Keeps its object at an anchor of the Figure on its parent object (a hat on the head, a shoe
// on a foot), moved by `offset` and turned by `rotation` there, as the figure is posed.
class FigureAnchor : public Component {
public:
    static void describe(TypeBuilder<FigureAnchor>& t);
    void lateUpdate() override;
    // Moves the object now; false when the parent has no figure or the figure no such anchor.
    bool follow();

    std::string anchor;
    Vec3 offset;
    Vec3 rotation;
};

}  // namespace wf
