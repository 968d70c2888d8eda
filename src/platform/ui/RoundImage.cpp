/*
 * Lists the tint and the slice colours for reflection under their member names.
 */
#include "platform/ui/RoundImage.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void RoundImage::describe(TypeBuilder<RoundImage>& t) {
    t.field("color", &RoundImage::color).field("sectors", &RoundImage::sectors);
}

}  // namespace wf
