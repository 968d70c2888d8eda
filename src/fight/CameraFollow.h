#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflection/Describe.h"

// The fight camera: follows its target sideways and up with per-axis damping, kept between two
// x bounds so the view never leaves the arena.
class CameraFollow : public wf::Component {
public:
    wf::Ref<wf::GameObject> target;
    float distanceToTarget = 5;
    float heightOffset = 5;
    float viewAngle = 0;
    wf::Vec3 AdditionalOffset{};
    bool FollowZAxis = false;
    float DampX = 3;
    float DampY = 3;
    float DampZ = 3;
    float MinLeft = 0;   // upper bound of x (the names are the other way round; kept as they are)
    float MaxRight = 0;  // lower bound of x unless the area volume gives one
    bool UseWaveAreaCollider = false;
    wf::Ref<wf::BoxCollider> CurrentAreaCollider;
    float AreaColliderViewOffset = 0;

    void SetPlayerAsTarget();

    void start() override;
    void update() override;

    // Where x ends up once bounded: never below `lower`, and not above `upper` unless the lower
    // bound is itself above it (the lower bound wins).
    static float boundedX(float x, float lower, float upper);
    // The lower x bound for this frame; forces UseWaveAreaCollider off without an area volume.
    float lowerBound();

    static void describe(wf::TypeBuilder<CameraFollow>& t);
};
