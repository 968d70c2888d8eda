#include "platform/physics/RoundShapes.h"

#include <cmath>

namespace wf::physics_detail {

namespace {

// The sums are done in double: a ray grazing a long capsule loses most of its digits in the
// quadratic's terms otherwise.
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

// Entry of the ray into a ball around c, for an origin outside it.
bool ballEntry(const V& o, const V& d, const V& c, double r, double& t) {
    const V oc = o - c;
    const double b = dot(d, oc);
    const double h = b * b - (dot(oc, oc) - r * r);
    if (h < 0) return false;
    t = -b - std::sqrt(h);
    return t >= 0;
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

bool roundRay(const RoundShape& s, btScalar grow, const btVector3& origin, const btVector3& dir,
              btScalar length, RoundHit& hit) {
    const V o = v(origin), d = v(dir), a = v(s.a), b = v(s.b);
    const double r = static_cast<double>(s.radius) + grow;
    if (roundTouches(s, origin, grow)) return false;  // within reach already
    // The capsule is its cylinder and the balls at its ends; from outside all three, the ray
    // enters it where it first enters one of them (the cylinder only through its side, since
    // its flat ends lie inside the balls).
    double best = -1, t = 0;
    if (ballEntry(o, d, a, r, t)) best = t;
    const V ab = b - a;
    const double abab = dot(ab, ab);
    if (abab > 0) {
        if (ballEntry(o, d, b, r, t) && (best < 0 || t < best)) best = t;
        const V oa = o - a;
        const double abd = dot(ab, d), aboa = dot(ab, oa);
        const double qa = abab - abd * abd;
        const double qb = abab * dot(d, oa) - aboa * abd;
        const double qc = abab * dot(oa, oa) - aboa * aboa - r * r * abab;
        const double h = qb * qb - qa * qc;
        if (qa > 1e-12 * abab && h >= 0) {  // not along the axis, and meets the side
            t = (-qb - std::sqrt(h)) / qa;
            const double y = aboa + t * abd;
            if (t >= 0 && y > 0 && y < abab && (best < 0 || t < best)) best = t;
        }
    }
    if (best < 0 || !(best < length)) return false;
    const V p = o + d * best;
    const V c = closest(a, b, p);
    V n = p - c;
    const double nl = std::sqrt(dot(n, n));
    n = nl > 0 ? n * (1 / nl) : d * -1.0;
    hit.distance = static_cast<btScalar>(best);
    hit.normal = bt(n);
    hit.point = bt(c + n * static_cast<double>(s.radius));
    return true;
}

}  // namespace wf::physics_detail
