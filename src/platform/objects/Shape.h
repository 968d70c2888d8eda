#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"

namespace wf {

enum class ShapeKind { Box, Capsule, Sphere, Cylinder, Plane };
template <>
struct EnumNames<ShapeKind> {
    static constexpr std::array<const char*, 5> kNames{"box", "capsule", "sphere", "cylinder",
                                                       "plane"};
};

// What a world object looks like: a primitive shape of a size (world units, before the object's
// scale) in a material, with an optional floating label above it.
class Shape : public Component {
public:
    static void describe(TypeBuilder<Shape>& t);

    // The colour to draw: the override, else the material's, else white.
    Color drawColor() const;

    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};
    std::shared_ptr<Material> material;  // skins swap it
    std::optional<Color> color;          // drawn instead of the material's colour when set
    std::string label;                   // floating text; empty shows none
    Vec3 labelOffset{0, 1.2f, 0};        // from the object's position, world units
    Color labelColor{1, 1, 1, 1};
    float labelSize = 0.5f;  // character height in world units
    bool visible = true;
};

}  // namespace wf
