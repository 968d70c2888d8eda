#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/JsonFwd.h"
#include "platform/reflection/Resources.h"

namespace wf {

// A figure described by data: parts (shapes on a tree of joints), anchors where other objects
// can sit, and poses (joint angles over a pass of normalised time). Read from
// Resources/<path>.figure.json:
//
//   {"parts": [{"name": "torso", "parent": "hips", "joint": [0, 0.2, 0], "shape": "capsule",
//               "size": [0.7, 1, 0.6], "offset": [0, 0.4, 0], "rotation": [0, 0, 0],
//               "paint": "fur", "only": "stripes"}, ...],
//    "anchors": {"head": {"part": "head", "offset": [0, 0.3, 0]}},
//    "poses": {"idle": {"loop": true, "keys": [{"t": 0, "lift": [0, 0, 0],
//                                               "joints": {"armR": [-60, 0, 0]}}, ...]}}}
//
// A part's joint sits at `joint` in its parent's joint frame, turned by `rest`; the pose turns
// it further (Euler degrees); the shape hangs at `offset` from the joint, turned by its own
// `rotation`. `paint` names a colour of the figure's material ("fur", "accent", "eyes", "light",
// "dark", "nose") or gives one ([r, g, b]); `only` shows the part for one pattern of the material.
struct FigureModel {
    enum class Paint { Fur, Accent, Eyes, Light, Dark, Nose, Fixed };
    struct Part {
        std::string name;
        int parent = -1;  // index of an earlier part, -1 for the root
        Vec3 joint, offset, rotation;
        Vec3 rest;  // the joint's turn before any pose (a tail held up)
        ShapeKind shape = ShapeKind::Sphere;
        Vec3 size{1, 1, 1};
        Paint paint = Paint::Fur;
        Color color;       // for Paint::Fixed
        std::string only;  // pattern that shows the part; empty: always shown
    };
    struct Anchor {
        int part = 0;
        Vec3 offset, rotation;
    };
    struct Key {
        float t = 0;
        Vec3 lift;                 // moves the root joint
        std::vector<Vec3> angles;  // per part
    };
    struct Pose {
        bool loop = false;
        std::vector<Key> keys;  // by time
    };
    // A pose at one moment: what the keys give, ready to blend.
    struct Sample {
        Vec3 lift;
        std::vector<Vec3> angles;
        static Sample blend(const Sample& a, const Sample& b, float weight);
    };

    std::string name;
    std::vector<Part> parts;  // parents before children
    std::map<std::string, Anchor, std::less<>> anchors;
    std::map<std::string, Pose, std::less<>> poses;

    int partIndex(std::string_view name) const;
    const Pose* pose(std::string_view name) const;
    // The pose at normalised time t (wrapped for a looping pose, held at its ends otherwise);
    // the rest pose for a null one.
    Sample sample(const Pose* pose, float t) const;

    // Parses the text of a figure file; null with `error` naming the path inside it.
    static std::shared_ptr<FigureModel> parse(const Json& j, std::string name, std::string& error);
};

template <>
struct ResourceTraits<FigureModel> {
    static constexpr std::array<const char*, 1> kExtensions{".figure.json"};
    static std::shared_ptr<FigureModel> read(const std::filesystem::path& file, std::string name,
                                             std::string& error);
};

}  // namespace wf
