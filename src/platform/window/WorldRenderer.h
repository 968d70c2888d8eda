#pragma once
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Shape.h"
#include "platform/window/Rasterizer.h"
#include "platform/window/ShapeMesh.h"

namespace wf {

class Camera;
class CameraView;
class Scene;

// Draws the world of some scenes: every Shape on an active object, lit by one fixed sun, as one
// camera sees it. Knows nothing of any particular scene.
class WorldRenderer {
public:
    // A floating label to write over the world, in the drawing area's pixels.
    struct Label {
        Vec2 position;  // centre of the text
        float pixelHeight = 0;
        std::string text;
        Color color;
    };

    // The camera the scenes are seen through: the first enabled camera on an active object tagged
    // "MainCamera", else the enabled one of the greatest depth; null when there is none.
    static Camera* viewingCamera(const std::vector<Scene*>& scenes);

    // Clears `target` to `background` and draws into it (sized as the view's drawing area).
    void render(const CameraView& view, const std::vector<Scene*>& scenes, Color background,
                Rasterizer& target);
    // The labels of the last render, far ones first.
    const std::vector<Label>& labels() const { return labels_; }

private:
    struct Corner {
        Vec3 view;
        float shade, backShade;
    };
    struct Translucent {
        RasterVertex v[3];
        Color color;
        float depth;
    };
    const ShapeMesh& mesh(ShapeKind kind, Vec3 size);
    void drawShape(const Shape& shape, const CameraView& view, Rasterizer& target);
    void drawClipped(const Corner* tri, bool back, const CameraView& view, Color color,
                     Rasterizer& target);

    std::map<std::tuple<int, float, float, float>, ShapeMesh> meshes_;
    // Scratch space for one shape's corners, kept to spare allocations every frame.
    std::vector<Corner> corners_;
    std::vector<Vec3> normals_, world_;
    std::vector<Translucent> translucent_;
    std::vector<std::pair<float, Label>> pendingLabels_;
    std::vector<Label> labels_;
};

}  // namespace wf
