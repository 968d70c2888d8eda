/*
 * Turns world positions into pixels for a camera and tests whether a sphere can be in view. The
 * constructor reduces the rotation to three axes and the field of view to a focal factor; toView()
 * measures a point along those axes, and toScreen() projects the result. Orthographic mode
 * replaces the focal factor with a half height and drops the division by depth.
 */
#include "platform/window/CameraView.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Camera.h"
#include "platform/objects/GameObject.h"

namespace wf {

CameraView::CameraView(Vec3 position, Quat rotation, float fieldOfView, int width, int height)
    : position_(position),
      right_(rotation * Vec3::right()),
      up_(rotation * Vec3::up()),
      forward_(rotation * Vec3::forward()),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {
    // The limits keep the tangent away from 0 and from its pole at 90 degrees. A field of view of
    // 90 gives a focal factor of 1.
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    focal_ = 1.0f / std::tan(fov * kDeg2Rad * 0.5f);
}

CameraView::CameraView(const Camera& camera, int width, int height)
    : CameraView(camera.transform().position(), camera.transform().rotation(), camera.fieldOfView,
                 width, height) {
    near_ = std::max(camera.nearClip, 1e-3f);
    // near_ must be settled first, since the far plane is kept at least a small step beyond it.
    far_ = std::max(camera.farClip, near_ + 1e-3f);
    if (camera.orthographic) setOrthographic(camera.orthographicSize);
}

void CameraView::setOrthographic(float halfHeight) {
    orthographic_ = true;
    halfHeight_ = std::max(halfHeight, 1e-3f);
}

Vec3 CameraView::toView(Vec3 world) const {
    Vec3 d = world - position_;
    return {Vec3::dot(d, right_), Vec3::dot(d, up_), Vec3::dot(d, forward_)};
}

Vec2 CameraView::toScreen(Vec3 v) const {
    float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    float nx, ny;
    if (orthographic_) {
        nx = v.x / (halfHeight_ * aspect);
        ny = v.y / halfHeight_;
    } else {
        // Perspective needs v.z above 0, which the caller must ensure. With focal 1 on a 1280x720
        // screen, the view point (0, 1, 2) gives ny 0.5 and lands at pixel (640, 180), as y is
        // flipped to count from the top.
        nx = v.x * focal_ / (aspect * v.z);
        ny = v.y * focal_ / v.z;
    }
    return {(nx + 1.0f) * 0.5f * width_, (1.0f - ny) * 0.5f * height_};
}

bool CameraView::mayShow(Vec3 centre, float radius) const {
    Vec3 v = toView(centre);
    if (v.z < near_ - radius || v.z > far_ + radius) return false;
    float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    if (orthographic_)
        return std::fabs(v.x) <= halfHeight_ * aspect + radius &&
               std::fabs(v.y) <= halfHeight_ + radius;
    // The side planes pass through the eye: |x| * focal = z * aspect, |y| * focal = z.
    float side =
        (std::fabs(v.x) * focal_ - v.z * aspect) / std::sqrt(focal_ * focal_ + aspect * aspect);
    float top = (std::fabs(v.y) * focal_ - v.z) / std::sqrt(focal_ * focal_ + 1);
    return side <= radius && top <= radius;
}

float CameraView::pixelsPerUnit(float viewZ) const {
    if (orthographic_) return height_ / (2.0f * halfHeight_);
    // Depth is held at near_ or more, so points at or behind the eye give a finite size. With
    // focal 1 and a height of 720, one unit at depth 10 covers 36 pixels.
    return focal_ / std::max(viewZ, near_) * height_ * 0.5f;
}

}  // namespace wf
