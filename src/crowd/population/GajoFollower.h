/*
 * Holds what a follower keeps between updates: its leader, its distance bands and the goal it
 * steers to.
 */
#pragma once
#include "crowd/population/Gajo.h"
#include "platform/base/Math.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

// A companion (adult) or a child walking with the citizen it follows.
class GajoFollower : public Gajo {
public:
    enum class WalkingMode : int { CHILD = 0, ADULT = 1 };

    WalkingMode walkingMode = WalkingMode::CHILD;
    wf::Ref<Gajo> _pai;
    bool isReady = false;
    float mood = 0.0f;
    wf::Vec3 closestSide{};
    float distanceToPai = 0.0f;
    wf::Vec3 destination{};
    wf::Vec3 velocity{};  // an offset added to the destination
    int layer = 0;
    wf::Vec3 orientation{};
    float rotSpeed = 0.0f;
    // The largest turn for one update, in radians.
    float step = 0.0f;
    // This band and the next two are four, three and two agent radii, set once in the setup.
    float runningDistance = 0.0f;
    float threeQuarterRunningDistance = 0.0f;
    float halfRunningDistance = 0.0f;
    // Stays false until the first fixed step, which holds back movement in earlier updates.
    bool podeAndar = false;

    void init(Gajo* pai, WalkingMode type);
    void fixedUpdate() override { podeAndar = true; }
    void update() override;

    static void describe(wf::TypeBuilder<GajoFollower>& t);

private:
    void followAsAdult(Gajo& pai);
    void followAsChild(Gajo& pai);
};

}  // namespace Crowd
