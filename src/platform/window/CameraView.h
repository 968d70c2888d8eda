#pragma once
#include "platform/base/Math.h"

namespace wf {

class Camera;

// How one camera maps the world onto a drawing area of width x height pixels (origin top left).
// View space has x right, y up and z the distance along the camera's forward.
class CameraView {
public:
    // The camera as its object is placed now.
    CameraView(const Camera& camera, int width, int height);
    // A plain perspective view, for tests and scenes without a camera.
    CameraView(Vec3 position, Quat rotation, float fieldOfView, int width, int height);

    void setOrthographic(float halfHeight);

    Vec3 toView(Vec3 world) const;
    // Pixel position of a view-space point (z at least nearClip() for perspective views).
    Vec2 toScreen(Vec3 view) const;
    // A depth that is linear across the screen, larger for nearer points and above 0 between the
    // clipping planes.
    float depthKey(Vec3 view) const { return orthographic_ ? far_ + 1.0f - view.z : 1.0f / view.z; }
    // False when a ball of that centre (world space) and radius lies wholly outside what the
    // view sees: behind the near plane, beyond the far one or past an edge of the picture.
    bool mayShow(Vec3 centre, float radius) const;
    // How many pixels one world unit spans at view depth z.
    float pixelsPerUnit(float viewZ) const;

    bool orthographic() const { return orthographic_; }
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    Vec3 position() const { return position_; }
    Vec3 forward() const { return forward_; }

private:
    Vec3 position_, right_, up_, forward_;
    bool orthographic_ = false;
    float focal_ = 1;       // 1 / tan(half the vertical field of view)
    float halfHeight_ = 5;  // orthographic half view height, world units
    float near_ = 0.3f, far_ = 1000;
    int width_, height_;
};

}  // namespace wf
