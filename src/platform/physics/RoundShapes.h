#pragma once
// Internal to the physics service: queries against spheres and capsules answered in closed
// form. A sphere or a capsule is every point within a radius of a segment (a sphere's has no
// length), so a sphere of radius r swept against one is a ray against the same segment with
// the radius grown by r, and an overlap is a distance from a point to a segment. The crowd
// asks thousands of these per frame, where Bullet's general narrow phase (GJK) costs far more.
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
    btScalar distance;  // along the ray from its origin
    btVector3 point;    // on the shape's own surface
    btVector3 normal;   // unit, out of the shape at `point`
};

// Where the ray from `origin` along the unit `dir` first touches the shape grown by `grow`,
// when it does before `length` (and beyond the origin: an origin already within reach of the
// shape gives no hit, as for a ray leaving a volume it starts in).
bool roundRay(const RoundShape& s, btScalar grow, const btVector3& origin, const btVector3& dir,
              btScalar length, RoundHit& hit);

}  // namespace wf::physics_detail
