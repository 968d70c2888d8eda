/*
 * Registers the shape and camera component types in the global registry under their class names.
 */
#include "platform/objects/ObjectTypes.h"

#include "platform/objects/Camera.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void registerObjectTypes() {
    TypeRegistry& r = TypeRegistry::global();
    r.add<Shape>("Shape");
    r.add<Camera>("Camera");
}

}  // namespace wf
