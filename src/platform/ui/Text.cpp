/*
 * Lists the string, font size, colour and alignment of a text for reflection.
 */
#include "platform/ui/Text.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment);
}

}  // namespace wf
