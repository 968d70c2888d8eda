/*
 * Maps a shape's fields to and from JSON, including a colour that may be absent, and picks the
 * colour to draw.
 */
#include "platform/objects/Shape.h"

#include "platform/reflection/TypeRegistry.h"

namespace wf {

// JSON null clears the override, so drawColor() falls back to the material. A value that fails to
// parse leaves v unchanged, because it is read into a local first, and the error text gains " or
// null" to name both accepted forms.
bool FieldCodec<std::optional<Color>>::read(std::optional<Color>& v, const Json& j,
                                            LoadContext& ctx, std::string& err) {
    if (j.is_null()) {
        v.reset();
        return true;
    }
    Color c;
    if (!FieldCodec<Color>::read(c, j, ctx, err)) {
        err += " or null";
        return false;
    }
    v = c;
    return true;
}

Json FieldCodec<std::optional<Color>>::write(const std::optional<Color>& v) {
    return v ? FieldCodec<Color>::write(*v) : Json(nullptr);
}

void Shape::describe(TypeBuilder<Shape>& t) {
    t.field("kind", &Shape::kind)
        .field("size", &Shape::size)
        .field("material", &Shape::material)
        .field("color", &Shape::color)
        .field("label", &Shape::label)
        .field("labelOffset", &Shape::labelOffset)
        .field("labelColor", &Shape::labelColor)
        .field("labelSize", &Shape::labelSize)
        .field("visible", &Shape::visible);
}

Color Shape::drawColor() const {
    if (color) return *color;
    if (material) return material->color;
    return Color::white();
}

}  // namespace wf
