#pragma once
#include "platform/objects/Component.h"
#include "platform/base/Math.h"
#include "platform/objects/Object.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

class WalkerAI;

enum class LocomotionMode : int {
    MODE_WALKING = 0,
    MODE_RUNNING = 1,
    MODE_STOPPED = 2,
    OUTSIDE_NAVMESH = 3
};

// Locomotion of one agent body: the mode it moves in and the path-planning agent's settings
// the minds read. The agent is kept here as plain state (destination, radius, height, stopped);
// driving a real navigation agent and the root-motion walking come with the population work.
class Navigation : public wf::Component {
public:
    LocomotionMode locomotionMode = LocomotionMode::MODE_STOPPED;
    wf::Ref<WalkerAI> _parent;

    // The path-planning agent as the body sees it.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    wf::Vec3 destination{};
    bool agentStopped = false;
    bool agentUpdatesRotation = true;
    bool agentEnabled = true;

    float RAIO = 0.5f;
    float PERTO_MAS_DIALOGO_SER_POSSIVEL = 0.625f;

    // Reads the agent's radius into RAIO and the talking distance.
    void init();
    void startWalking();
    void startRunning();
    // The agent keeps running, but the body stops with the animation.
    void stopMoving();
    bool isMoving() const {
        return locomotionMode == LocomotionMode::MODE_WALKING ||
               locomotionMode == LocomotionMode::MODE_RUNNING;
    }
    void die();

    static void describe(wf::TypeBuilder<Navigation>& t);
};

}  // namespace Crowd
