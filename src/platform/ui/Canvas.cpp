/*
 * Lists the two canvas settings for reflection, each under its member's own name.
 */
#include "platform/ui/Canvas.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace wf
