#include "platform/physics/RoundShapes.h"

#include <cfloat>
#include <cmath>

namespace wf::physics_detail {

namespace {

// The sums are done in double, so that what they add to Bullet's own rounding is nothing.
struct V {
    double x, y, z;
};
V v(const btVector3& p) {
    return {p.x(), p.y(), p.z()};
}
btVector3 bt(const V& p) {
    return {static_cast<btScalar>(p.x), static_cast<btScalar>(p.y), static_cast<btScalar>(p.z)};
}
V operator-(const V& p, const V& q) {
    return {p.x - q.x, p.y - q.y, p.z - q.z};
}
V operator+(const V& p, const V& q) {
    return {p.x + q.x, p.y + q.y, p.z + q.z};
}
V operator*(const V& p, double k) {
    return {p.x * k, p.y * k, p.z * k};
}
double dot(const V& p, const V& q) {
    return p.x * q.x + p.y * q.y + p.z * q.z;
}

V closest(const V& a, const V& b, const V& p) {
    const V ab = b - a;
    const double len2 = dot(ab, ab);
    if (len2 <= 0) return a;
    double t = dot(p - a, ab) / len2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return a + ab * t;
}

}  // namespace

bool roundShapeOf(const btCollisionObject& o, RoundShape& out) {
    const btCollisionShape* shape = o.getCollisionShape();
    if (!shape || !(shape->getLocalScaling() == btVector3(1, 1, 1))) return false;
    const btTransform& t = o.getWorldTransform();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto* sphere = static_cast<const btSphereShape*>(shape);
            out.a = out.b = t.getOrigin();
            out.radius = sphere->getRadius();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            // Bullet's capsule is its segment rounded by a margin equal to the radius.
            if (capsule->getMargin() != capsule->getRadius()) return false;
            btVector3 half(0, 0, 0);
            half[capsule->getUpAxis()] = capsule->getHalfHeight();
            out.a = t(-half);
            out.b = t(half);
            out.radius = capsule->getRadius();
            return true;
        }
        default:
            return false;
    }
}

bool roundTouches(const RoundShape& s, const btVector3& p, btScalar grow) {
    const V q = v(p), pc = q - closest(v(s.a), v(s.b), q);
    const double r = static_cast<double>(s.radius) + grow;
    return dot(pc, pc) <= r * r;
}

bool roundSweep(const RoundShape& s, btScalar grow, const btVector3& from, const btVector3& to,
                RoundHit& hit) {
    const V o = v(from), a = v(s.a), b = v(s.b), move = v(to) - o;
    const double reach = static_cast<double>(s.radius) + grow;
    // The sphere's centre at `t` along the cast: how far its surface is from the shape's, the
    // normal out of the shape towards it and the nearest point of the segment.
    V n{}, q{};
    auto gapAt = [&](double t) {
        const V p = o + move * t;
        q = closest(a, b, p);
        const V d = p - q;
        const double len = std::sqrt(dot(d, d));
        n = len > 0 ? d * (1 / len) : V{0, 0, 0};
        return len - reach;
    };
    // Bullet's conservative advance: step by the gap over the closing speed until within a
    // millimetre; give up moving away, past the end, without progress or after 64 steps.
    constexpr double kClose = 0.001, kEpsilon = FLT_EPSILON;
    const V closing = move * -1.0;
    double t = 0, last = 0;
    double gap = gapAt(0);
    if (dot(closing, n) <= kEpsilon) return false;
    for (int steps = 0; gap > kClose;) {
        const double speed = dot(closing, n);
        if (speed <= kEpsilon) return false;
        t += gap / speed;
        if (t > 1 || t < 0 || t <= last) return false;
        last = t;
        gap = gapAt(t);
        if (++steps > 64) return false;
    }
    if (!(t < 1) || dot(n, n) <= 0.0001) return false;
    hit.fraction = static_cast<btScalar>(t);
    hit.normal = bt(n);
    hit.point = bt(q + n * static_cast<double>(s.radius));
    return true;
}

}  // namespace wf::physics_detail
