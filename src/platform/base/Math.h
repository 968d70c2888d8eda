/*
 * Defines the plain value types for vectors, rotations and colours, with small scalar helpers
 * beside them. Arguments are passed by value and results come back as new values; only the
 * compound assignments change an object in place. Quat builds on Vec3 for its axes and for turning
 * vectors, and its longer calculations are defined out of line. Normalizing something with almost
 * no length returns a fixed result, zero or the identity, instead of dividing by it.
 */
#pragma once
#include <algorithm>
#include <cmath>

// Small vector maths. World space is y-up, x right, z forward (left-handed); angles are degrees.
namespace wf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison with no tolerance; two calculations of the same point may differ in the
    // last bits.
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A length of 1e-5 or less gives the zero vector, which callers such as lookRotation test for.
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // With these axes cross(up, forward) is right; swapping the arguments flips the sign.
    static Vec3 cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vec3 lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float m = d.magnitude();
        // Returning the target itself avoids overshoot, and the zero test keeps a negative
        // maxDelta from dividing by zero.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    // Angle in degrees between two directions.
    static float angle(Vec3 a, Vec3 b) {
        float denom = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        // Rounding can push the ratio just past 1, where acos would give NaN.
        return std::acos(std::clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
    }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        // A quaternion holds half the angle: 90 degrees about up gives about (0, 0.707, 0, 0.707).
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation by z, then x, then y degrees.
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, and eulerAngles relies on exactly this order.
        return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) *
               angleAxis(zDeg, Vec3::forward());
    }
    static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
    // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    // a * b turns by b first and then by a; the order matters.
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // Rotates v without building a matrix. The formula holds for a unit quaternion; other lengths
    // distort the result.
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = Vec3::cross(u, v) * 2.0f;
        return v + t * q.w + Vec3::cross(u, t);
    }
    // Compares components, so q and -q are unequal though they are the same rotation; angle treats
    // them as equal.
    friend bool operator==(Quat a, Quat b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    // Dividing by the squared length makes this right for quaternions that are not unit length
    // too.
    Quat inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n <= 1e-9f) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    static float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quat a, Quat b) {
        // The absolute value makes q and -q count as one rotation, so the result lies between 0
        // and 180.
        float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.0f);
        // Anything closer than about 0.16 degrees reads as 0, and rotateTowards then returns its
        // target.
        return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
    }
    static Quat slerp(Quat a, Quat b, float t);
    static Quat rotateTowards(Quat from, Quat to, float maxDegrees);
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace mathf {
inline float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
// Lands exactly on the target once it is within maxDelta: from 9 towards 10 by 3 gives 10.
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rounds to the nearest integer, halves to the even neighbour (102.5 -> 102, 103.5 -> 104).
inline int roundToInt(float v) {
    // Halves go to even under the default rounding mode, which nearbyint follows. The value must
    // fit in an int.
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace mathf

}  // namespace wf
