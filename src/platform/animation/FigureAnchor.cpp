/*
 * Once per late update the anchor's pose is read from the parent's Figure and written into this
 * object's local position and rotation, which are measured in the parent's space.
 */
#include "platform/animation/FigureAnchor.h"

#include "platform/animation/Figure.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void FigureAnchor::describe(TypeBuilder<FigureAnchor>& t) {
    t.field("anchor", &FigureAnchor::anchor)
        .field("offset", &FigureAnchor::offset)
        .field("rotation", &FigureAnchor::rotation);
}

void FigureAnchor::lateUpdate() {
    follow();
}

bool FigureAnchor::follow() {
    Transform* parent = transform().parent();
    auto* figure = parent ? parent->gameObject().getComponent<Figure>() : nullptr;
    Vec3 at;
    Quat turn;
    if (!figure || !figure->anchor(anchor, at, turn)) return false;
    // The offset is turned along with the anchor before it is added, so it is measured along the
    // anchor's own axes.
    transform().setLocalPosition(at + turn * offset);
    transform().setLocalRotation(turn * Quat::euler(rotation));
    return true;
}

}  // namespace wf
