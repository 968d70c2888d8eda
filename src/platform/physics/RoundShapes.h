#pragma once
// Internal to the physics service: queries against spheres and capsules answered in closed
// form. A sphere or a capsule is every point within a radius of a segment (a sphere's has no
// length), so how far a sphere of radius r is from one is a point's distance to the segment
// less both radii. The crowd asks thousands of overlaps and sweeps a frame, where Bullet's
// general narrow phase (GJK) costs far more than that distance.
#include <btBulletCollisionCommon.h>

namespace wf::physics_detail {

// A sphere or capsule in world space: the points within `radius` of the segment a-b.
struct RoundShape {
    btVector3 a, b;
    btScalar radius;
};

// The object's shape as Bullet holds it, when that is a plain sphere or capsule (not part of a
// compound, not scaled by Bullet).
bool roundShapeOf(const btCollisionObject& o, RoundShape& out);

// Whether a sphere of radius `grow` at p touches or overlaps the shape.
bool roundTouches(const RoundShape& s, const btVector3& p, btScalar grow);

struct RoundHit {
    btScalar fraction;  // of the way from the cast's start to its end
    btVector3 point;    // on the shape's own surface
    btVector3 normal;   // unit, out of the shape towards the sphere
};

// A sphere of radius `grow` swept from `from` to `to` against the shape, as Bullet sweeps one
// convex shape against another (advancing by the gap over the closing speed until within a
// millimetre), with the gap worked out exactly where Bullet runs GJK for it.
bool roundSweep(const RoundShape& s, btScalar grow, const btVector3& from, const btVector3& to,
                RoundHit& hit);

}  // namespace wf::physics_detail
