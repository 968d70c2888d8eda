/*
 * Each frame turns two axis readings into a clamped step over the ground and a rate-limited turn
 * towards that heading, both scaled by the frame time.
 */
#include "farm/FarmWalker.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

void FarmWalker::describe(wf::TypeBuilder<FarmWalker>& t) {
    t.field("speed", &FarmWalker::speed)
        .field("turnSpeed", &FarmWalker::turnSpeed)
        .field("boundsMin", &FarmWalker::boundsMin)
        .field("boundsMax", &FarmWalker::boundsMax)
        .field("horizontalAxis", &FarmWalker::horizontalAxis)
        .field("verticalAxis", &FarmWalker::verticalAxis);
}

void FarmWalker::update() {
    wf::Vec3 dir{wf::Input::getAxis(horizontalAxis), 0, wf::Input::getAxis(verticalAxis)};
    float len = std::sqrt(dir.x * dir.x + dir.z * dir.z);
    // Below 5% deflection neither position nor heading changes; atan2 of a zero direction would
    // otherwise turn the character towards 0 degrees.
    if (len < 0.05f) return;
    if (len > 1) dir = dir / len;  // keys and stick together are no faster than either
    float dt = wf::Time::deltaTime();
    wf::Vec3 p = transform().position() + dir * (speed * dt);
    p.x = std::clamp(p.x, boundsMin.x, boundsMax.x);
    p.z = std::clamp(p.z, boundsMin.y, boundsMax.y);
    transform().setPosition(p);

    float want = std::atan2(dir.x, dir.z) * 57.2957795f;
    float have = transform().eulerAngles().y;
    // Wraps the difference into -180 to 180 for the shorter turn: from 350 to 10 degrees, 200 -
    // 180 gives +20, not -340.
    float diff = std::fmod(want - have + 540.0f, 360.0f) - 180.0f;
    float stepMax = turnSpeed * dt;
    float turn = std::clamp(diff, -stepMax, stepMax);
    transform().setEulerAngles({0, have + turn, 0});
}
