#pragma once
#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// Ground given as a height grid: size.x by size.z metres from the object's position (its
// corner), heights in 0..1 scaled by size.y, `resolution` samples per side in rows along z.
// No heights (or the wrong count) is flat ground at the object's height. Walkable terrain is
// part of the navigation mesh. Rotation and scale of the object are not applied.
class Terrain : public Component {
public:
    Vec3 size{100, 10, 100};
    int resolution = 2;
    std::vector<float> heights;
    bool walkable = true;

    // World height of the ground under `point` (only x and z are read); none outside it.
    std::optional<float> sampleHeight(Vec3 point) const;

    static void describe(TypeBuilder<Terrain>& t);
};

}  // namespace wf
