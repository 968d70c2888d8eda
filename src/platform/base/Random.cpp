/*
 * Draws every random value from one shared Mersenne Twister engine, so seeding it or restoring its
 * state fixes all later draws. Floats are scaled from unitFloat, and the sphere and disc points
 * are built on the float range.
 */
#include "platform/base/Random.h"

#include <random>
#include <sstream>

namespace wf {
namespace {

// Seeded from the system on first use, so runs differ unless seed or setState is called.
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

// 24 random bits give every float step in [0, 1] with equal weight; dividing by 2^24 - 1
// includes 1 itself.
float unitFloat() {
    constexpr std::uint64_t kMax = (1u << 24) - 1;
    return static_cast<float>(engine()() >> 40) / static_cast<float>(kMax);
}

}  // namespace

float Random::value() {
    return unitFloat();
}

float Random::range(float min, float max) {
    return min + (max - min) * unitFloat();
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine());
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Points of the cube outside the sphere are thrown away, which keeps the rest evenly
        // spread.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

void Random::seed(std::uint64_t seed) {
    engine().seed(seed);
}

std::string Random::state() {
    std::ostringstream out;
    out << engine();
    return out.str();
}

bool Random::setState(const std::string& state) {
    std::istringstream in(state);
    // Read into a spare engine first so that bad text cannot damage the live one.
    std::mt19937_64 e;
    if (!(in >> e)) return false;
    engine() = e;
    return true;
}

}  // namespace wf
