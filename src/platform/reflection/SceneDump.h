#pragma once
#include "platform/reflection/TypeRegistry.h"

namespace wf {

class Scene;

// A canonical picture of what a scene holds: every root object in order and, below each, its
// children in order, each with its place in the scene's creation order, its name, tag, layer, own
// active flag, local transform (the rotation as the raw quaternion [x, y, z, w]) and every
// component with its enabled flag and every registered field as the field writers write it. Two
// scenes that dump equal were built the same, whatever files they were read from.
class SceneDump {
public:
    static Json tree(const Scene& scene);
    static Json object(const GameObject& object);
    static Json component(const Component& component);
};

}  // namespace wf
