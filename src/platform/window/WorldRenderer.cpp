#include "platform/window/WorldRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Figure.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/window/CameraView.h"

namespace wf {
namespace {

// Sun from above, a little to the left and in front, so the sides facing a side-on camera differ
// from the tops.
const Vec3 kSun = Vec3{-0.35f, 0.85f, -0.4f}.normalized();
constexpr float kAmbient = 0.55f;
constexpr float kDiffuse = 0.45f;
// A figure whose reach spans fewer pixels than this is drawn with coarse meshes, and with tiny
// ones below the second (a town's crowd from above).
constexpr float kCoarseBelowPixels = 70, kTinyBelowPixels = 20;
// How far (as a share of the distance) a part must stand before another of the same figure for
// a line between them.
constexpr float kCrease = 0.01f;
// The outline's colour: a warm near-black, like ink.
constexpr Color kOutlineInk{0.12f, 0.08f, 0.06f, 1};

float lit(Vec3 normal) {
    return kAmbient + kDiffuse * std::max(0.0f, Vec3::dot(normal, kSun));
}

float largest(Vec3 scale) {
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

bool drawable(const GameObject& o) {
    return o.activeInHierarchy() && !o.destroyRequested();
}

}  // namespace

Camera* WorldRenderer::viewingCamera(const std::vector<Scene*>& scenes) {
    Camera* best = nullptr;
    for (Scene* s : scenes) {
        if (!s) continue;
        for (auto& o : s->objects()) {
            if (!drawable(*o)) continue;
            for (Camera* c : o->getComponents<Camera>()) {
                if (!c->enabled()) continue;
                if (o->compareTag("MainCamera")) return c;
                if (!best || c->depth > best->depth) best = c;
            }
        }
    }
    return best;
}

const ShapeMesh& WorldRenderer::mesh(ShapeKind kind, Vec3 size, ShapeMesh::Detail detail) {
    auto key = std::make_tuple(static_cast<int>(kind) * 3 + static_cast<int>(detail), size.x,
                               size.y, size.z);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) it = meshes_.emplace(key, ShapeMesh::build(kind, size, detail)).first;
    return it->second;
}

void WorldRenderer::render(const CameraView& view, const std::vector<Scene*>& scenes,
                           Color background, Rasterizer& target) {
    if (quality_ >= 4) {
        // Deeper overhead, paler toward the horizon.
        Color top{background.r * 0.7f, background.g * 0.75f, background.b * 0.9f, 1};
        Color low{background.r + (1 - background.r) * 0.45f,
                  background.g + (1 - background.g) * 0.45f,
                  background.b + (1 - background.b) * 0.35f, 1};
        target.clear(top, low);
    } else {
        target.clear(background);
    }
    translucent_.clear();
    pendingLabels_.clear();
    const bool outlines = quality_ >= 4;
    target.keepMarks(outlines);
    nextMark_ = 0;
    marks_.clear();
    for (Scene* s : scenes) {
        if (!s) continue;
        for (auto& o : s->objects()) {
            if (!drawable(*o)) continue;
            bool wearing = false;
            for (const Shape* shape : o->getComponents<Shape>())
                if (shape->enabled() && shape->visible) {
                    // What a figure wears is outlined with it, as one.
                    if (outlines && !wearing) {
                        wearing = true;
                        target.setMark(markOf(wornBy(*o)));
                    }
                    drawShape(*shape, view, target);
                }
            target.setMark(0);
            for (Figure* figure : o->getComponents<Figure>())
                if (figure->enabled()) drawFigure(*figure, view, target);
        }
    }
    // An ink line round every figure, about a 360th of the picture's height thick.
    // Depth keys of a perspective view are 1 / distance: a crease where one part stands about 1 %
    // of the distance before the next.
    if (outlines)
        target.outline(kOutlineInk, 0.8f, std::max(1, (target.height() + 180) / 360),
                       view.orthographic() ? 0.0f : kCrease);
    // See-through triangles over the solid world, far to near.
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Translucent& a, const Translucent& b) { return a.depth < b.depth; });
    for (const Translucent& t : translucent_) target.fillTriangle(t.v[0], t.v[1], t.v[2], t.color);

    std::stable_sort(pendingLabels_.begin(), pendingLabels_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    labels_.clear();
    for (auto& [z, label] : pendingLabels_) labels_.push_back(std::move(label));
}

// Each figure its own mark (1 to 255, then round again), so that one standing before another is
// outlined against it too.
std::uint8_t WorldRenderer::markOf(const Figure* figure) {
    if (!figure) return 0;
    auto [it, added] = marks_.try_emplace(figure, 0);
    if (added) {
        nextMark_ = static_cast<std::uint8_t>(nextMark_ == 255 ? 1 : nextMark_ + 1);
        it->second = nextMark_;
    }
    return it->second;
}

// The figure an object hangs from as an accessory (at an anchor, or a part of one), if any.
const Figure* WorldRenderer::wornBy(const GameObject& object) {
    int depth = 0;
    for (const Transform* t = object.transform().parent(); t && depth < 3; t = t->parent(), ++depth)
        if (const Figure* f = t->gameObject().getComponent<Figure>()) return f;
    return nullptr;
}

void WorldRenderer::pushLabel(const std::string& text, Vec3 at, float size, Color color,
                              const CameraView& view) {
    if (text.empty()) return;
    Vec3 v = view.toView(at);
    if (v.z >= view.nearClip() && v.z <= view.farClip())
        pendingLabels_.push_back(
            {v.z, Label{view.toScreen(v), size * view.pixelsPerUnit(v.z), text, color}});
}

void WorldRenderer::drawShape(const Shape& shape, const CameraView& view, Rasterizer& target) {
    const Transform& t = shape.transform();
    Vec3 position = t.position();
    pushLabel(shape.label, position + shape.labelOffset, shape.labelSize, shape.labelColor, view);
    Color color = shape.drawColor();
    if (color.a <= 0) return;
    Vec3 scale = t.lossyScale();
    if (!view.mayShow(position, 0.5f * shape.size.magnitude() * largest(scale))) return;
    Placement body{position, t.rotation(), scale};
    drawMesh(mesh(shape.kind, shape.size), body, {}, {}, color, view, target);
    if (shape.kind == ShapeKind::Box || shape.kind == ShapeKind::Plane)
        if (const Picture* picture = pictureOf(shape))
            drawPicture(*picture, shape, body, view, target);
}

const Picture* WorldRenderer::pictureOf(const Shape& shape) {
    if (!shape.material || shape.material->texture.empty()) return nullptr;
    const std::string& name = shape.material->texture;
    auto it = pictures_.find(name);
    if (it == pictures_.end())
        it = pictures_
                 .emplace(name, shape.gameObject().scene().engine().resources().load<Picture>(name))
                 .first;
    return it->second.get();
}

void WorldRenderer::drawPicture(const Picture& picture, const Shape& shape, const Placement& body,
                                const CameraView& view, Rasterizer& target) {
    if (std::fabs(body.scale.x) < 1e-6f || std::fabs(body.scale.y) < 1e-6f ||
        std::fabs(body.scale.z) < 1e-6f)
        return;
    struct Face {
        Vec3 right, up, normal;
        float half;  // from the centre to the face along the normal
    };
    const Vec3 s = shape.size;
    std::vector<Face> faces;
    if (shape.kind == ShapeKind::Box) {
        faces.push_back({{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, s.z * 0.5f});  // read from the front
        faces.push_back({{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}, s.z * 0.5f});  // and from behind
    } else {
        faces.push_back({{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0});
    }
    const float width = s.x;
    const float height = shape.kind == ShapeKind::Box ? s.y : s.z;
    // Each mark a hair in front of the one before, so later marks cover earlier ones.
    const float lift = 0.002f * std::max({s.x, s.y, s.z, 1.0f});
    auto place = [&](const Face& f, float u, float v, float depth) {
        Vec3 local = f.right * ((u - 0.5f) * width) + f.up * ((v - 0.5f) * height) +
                     f.normal * (f.half + depth);
        return body.position + body.rotation * Vec3::scale(local, body.scale);
    };
    const Vec3 eye = view.position(), forward = view.forward();
    for (const Face& f : faces) {
        Vec3 n = f.normal;
        Vec3 worldNormal =
            (body.rotation * Vec3{n.x / body.scale.x, n.y / body.scale.y, n.z / body.scale.z})
                .normalized();
        // A poster reads in any light: only the sunlit side gets brighter.
        float shade = std::max(0.85f, lit(worldNormal));
        Vec3 centre = place(f, 0.5f, 0.5f, 0);
        float facing = view.orthographic() ? -Vec3::dot(worldNormal, forward)
                                           : Vec3::dot(worldNormal, eye - centre);
        if (facing <= 0) continue;
        for (size_t k = 0; k < picture.marks.size(); ++k) {
            const Picture::Mark& m = picture.marks[k];
            if (m.color.a <= 0) continue;
            const float depth = lift * static_cast<float>(k + 1);
            // The outline of the mark, anticlockwise in (u, v).
            std::vector<Vec2> outline;
            const Vec2 h{m.size.x * 0.5f, m.size.y * 0.5f};
            if (m.disc) {
                constexpr int kEdges = 24;
                for (int e = 0; e < kEdges; ++e) {
                    float a = 2.0f * kPi * static_cast<float>(e) / kEdges;
                    outline.push_back({m.at.x + h.x * std::cos(a), m.at.y + h.y * std::sin(a)});
                }
            } else {
                outline = {{m.at.x - h.x, m.at.y - h.y},
                           {m.at.x + h.x, m.at.y - h.y},
                           {m.at.x + h.x, m.at.y + h.y},
                           {m.at.x - h.x, m.at.y + h.y}};
            }
            Corner first{view.toView(place(f, m.at.x, m.at.y, depth)), shade, shade};
            for (size_t e = 0; e < outline.size(); ++e) {
                const Vec2& a = outline[e];
                const Vec2& b = outline[(e + 1) % outline.size()];
                const Corner tri[3] = {first,
                                       {view.toView(place(f, a.x, a.y, depth)), shade, shade},
                                       {view.toView(place(f, b.x, b.y, depth)), shade, shade}};
                drawClipped(tri, false, view, m.color, target);
            }
        }
    }
}

void WorldRenderer::drawFigure(Figure& figure, const CameraView& view, Rasterizer& target) {
    const Transform& t = figure.transform();
    Placement body{t.position(), t.rotation(), t.lossyScale()};
    pushLabel(figure.label, body.position + figure.labelOffset, figure.labelSize, figure.labelColor,
              view);
    // A figure wholly off the picture costs only its posing.
    const auto& parts = figure.parts();
    float reach = 0;
    for (const Figure::DrawnPart& p : parts)
        reach = std::max(reach, p.position.magnitude() + 0.5f * p.size.magnitude());
    // The shadow sits at a scaled place but keeps its own size.
    float radius =
        std::max(reach * largest(body.scale), Vec3::scale(figure.shadowAt, body.scale).magnitude() +
                                                  0.5f * figure.shadowSize.magnitude());
    if (!view.mayShow(body.position, radius)) return;
    // Small on the picture, the round parts need fewer facets.
    const float across = radius * view.pixelsPerUnit(view.toView(body.position).z);
    const ShapeMesh::Detail detail = across < kTinyBelowPixels     ? ShapeMesh::Detail::Tiny
                                     : across < kCoarseBelowPixels ? ShapeMesh::Detail::Coarse
                                                                   : ShapeMesh::Detail::Full;
    if (quality_ >= 3) {
        Vec3 ground = body.position + body.rotation * Vec3::scale(figure.shadowAt, body.scale);
        drawMesh(mesh(ShapeKind::Sphere, figure.shadowSize, detail), {ground, Quat{}, {1, 1, 1}},
                 {}, {}, {0, 0, 0, 0.35f}, view, target);
    }
    target.setMark(markOf(&figure));
    for (const Figure::DrawnPart& p : parts)
        if (p.color.a > 0)
            drawMesh(mesh(p.kind, p.size, detail), body, p.position, p.rotation, p.color, view,
                     target);
    target.setMark(0);
}

void WorldRenderer::drawMesh(const ShapeMesh& m, const Placement& body, Vec3 partPosition,
                             Quat partRotation, Color color, const CameraView& view,
                             Rasterizer& target) {
    Vec3 scale = body.scale;
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f)
        return;
    corners_.resize(m.vertices.size());
    normals_.resize(m.vertices.size());
    world_.resize(m.vertices.size());
    auto& normals = normals_;
    auto& world = world_;
    // The part's turn, the body's scale and the body's turn, as the columns of one matrix for
    // the positions and one for the normals (which take the inverse scale, so that stretched
    // shapes keep their shading right): two products a vertex instead of four turns.
    const Vec3 inverse{1 / scale.x, 1 / scale.y, 1 / scale.z};
    Vec3 toWorld[3], toNormal[3];
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int c = 0; c < 3; ++c) {
        Vec3 turned = partRotation * axes[c];
        toWorld[c] = body.rotation * Vec3::scale(turned, scale);
        toNormal[c] = body.rotation * Vec3::scale(turned, inverse);
    }
    const Vec3 origin = body.position + body.rotation * Vec3::scale(partPosition, scale);
    auto apply = [](const Vec3* cols, Vec3 v) {
        return cols[0] * v.x + cols[1] * v.y + cols[2] * v.z;
    };
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const auto& mv = m.vertices[i];
        world[i] = origin + apply(toWorld, mv.position);
        normals[i] = apply(toNormal, mv.normal).normalized();
        corners_[i] = {view.toView(world[i]), lit(normals[i]), lit(-normals[i])};
    }
    Vec3 eye = view.position(), forward = view.forward();
    for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        std::uint32_t i0 = m.indices[k], i1 = m.indices[k + 1], i2 = m.indices[k + 2];
        Vec3 outward = normals[i0] + normals[i1] + normals[i2];
        float facing = view.orthographic() ? -Vec3::dot(outward, forward)
                                           : Vec3::dot(outward, eye - world[i0]);
        bool back = facing <= 0;
        if (back && !m.doubleSided) continue;
        const Corner tri[3] = {corners_[i0], corners_[i1], corners_[i2]};
        drawClipped(tri, back, view, color, target);
    }
}

void WorldRenderer::drawClipped(const Corner* tri, bool back, const CameraView& view, Color color,
                                Rasterizer& target) {
    const float nearZ = view.nearClip();
    if (tri[0].view.z > view.farClip() && tri[1].view.z > view.farClip() &&
        tri[2].view.z > view.farClip())
        return;
    // Cut the triangle at the near plane: at most four corners remain.
    Corner poly[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const Corner& a = tri[i];
        const Corner& b = tri[(i + 1) % 3];
        bool aIn = a.view.z >= nearZ, bIn = b.view.z >= nearZ;
        if (aIn) poly[n++] = a;
        if (aIn != bIn) {
            float s = (nearZ - a.view.z) / (b.view.z - a.view.z);
            poly[n++] = {a.view + (b.view - a.view) * s, a.shade + (b.shade - a.shade) * s,
                         a.backShade + (b.backShade - a.backShade) * s};
        }
    }
    if (n < 3) return;
    RasterVertex rv[4];
    float depthSum = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 p = view.toScreen(poly[i].view);
        rv[i] = {p.x, p.y, view.depthKey(poly[i].view), back ? poly[i].backShade : poly[i].shade};
        depthSum += poly[i].view.z;
    }
    for (int i = 1; i + 1 < n; ++i) {
        if (color.a >= 1.0f)
            target.fillTriangle(rv[0], rv[i], rv[i + 1], color);
        else
            translucent_.push_back({{rv[0], rv[i], rv[i + 1]}, color, -depthSum / n});
    }
}

}  // namespace wf
