#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Shape.h"
#include "platform/window/Rasterizer.h"
#include "platform/window/ShapeMesh.h"

namespace wf {

class Camera;
class Figure;
class GameObject;
class CameraView;
class Scene;

// Draws the world of some scenes: every Shape and Figure on an active object, lit by one fixed sun,
// as one camera sees it. Knows nothing of any particular scene.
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
    // What the player chose in the quality settings (QualitySettings levels): from 3 the figures
    // cast soft shadows, from 4 the sky fades from the camera's colour to a pale horizon and
    // every figure has an ink outline.
    void setQuality(int level) { quality_ = level; }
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
    // Where an object puts what it draws: its world position, rotation and scale.
    struct Placement {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const ShapeMesh& mesh(ShapeKind kind, Vec3 size,
                          ShapeMesh::Detail detail = ShapeMesh::Detail::Full);
    std::uint8_t markOf(const Figure* figure);
    static const Figure* wornBy(const GameObject& object);
    void pushLabel(const std::string& text, Vec3 at, float size, Color color,
                   const CameraView& view);
    void drawShape(const Shape& shape, const CameraView& view, Rasterizer& target);
    void drawFigure(Figure& figure, const CameraView& view, Rasterizer& target);
    // A material's picture on the broad faces of a box (front and back) or on a plane's top.
    void drawPicture(const Picture& picture, const Shape& shape, const Placement& body,
                     const CameraView& view, Rasterizer& target);
    // A mesh placed in the object's space (at a part's position and turn), then by the object.
    void drawMesh(const ShapeMesh& m, const Placement& body, Vec3 partPosition, Quat partRotation,
                  Color color, const CameraView& view, Rasterizer& target);
    void drawClipped(const Corner* tri, bool back, const CameraView& view, Color color,
                     Rasterizer& target);

    // The picture a shape's material names by its texture (null for none), looked up once.
    const Picture* pictureOf(const Shape& shape);

    std::map<std::tuple<int, float, float, float>, ShapeMesh> meshes_;
    std::map<std::string, std::shared_ptr<const Picture>> pictures_;
    // Scratch space for one shape's corners, kept to spare allocations every frame.
    std::vector<Corner> corners_;
    std::vector<Vec3> normals_, world_;
    std::vector<Translucent> translucent_;
    std::vector<std::pair<float, Label>> pendingLabels_;
    std::vector<Label> labels_;
    int quality_ = 3;
    std::uint8_t nextMark_ = 0;  // the last figure's outline mark this frame
    std::unordered_map<const Figure*, std::uint8_t> marks_;
};

}  // namespace wf
