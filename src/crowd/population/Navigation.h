#pragma once
#include <array>

#include "platform/base/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace wf

namespace Crowd {

class WalkerAI;

enum class LocomotionMode : int {
    MODE_WALKING = 0,
    MODE_RUNNING = 1,
    MODE_STOPPED = 2,
    OUTSIDE_NAVMESH = 3
};

// Locomotion of one agent body. The path-planning agent proposes where to go; the body is moved
// by its walking animation (root motion) and this keeps the two together: it picks the
// animation speed, steps round neighbours, turns the body in small animated steps and puts
// bodies that slipped off the mesh back on its edge.
class Navigation : public wf::Component {
public:
    LocomotionMode locomotionMode = LocomotionMode::MODE_STOPPED;
    wf::Ref<WalkerAI> _parent;
    wf::Ref<wf::NavMeshAgent> _agent;
    wf::Vec2 smoothDeltaPosition{};
    wf::Vec2 velocity{};
    int layer = 8;
    float DISTANCE_PERSONAL_SPACE = 2.0f;
    std::uint32_t mask = 0;
    wf::NavMeshHit hitNav;
    wf::RaycastHit hitRay;
    int walkBackAnimation = 0;
    int restartAnimation = 0;
    int rotateLeftAnimation = 0;
    int rotateRightAnimation = 0;
    int layerIndex = 0;
    float RAIO = 0.5f;
    float VELOCIDADE_MINIMA = 0.001f;
    float VELOCIDADE_MINIMA_VEZES2 = 0.002f;
    float RAIO_CONGESTAO = 3.5f;
    float RACIO_ALTURA_RAIO = 0.25f;
    float PERTO_MAS_DIALOGO_SER_POSSIVEL = 0.625f;
    std::array<wf::Vec3, 5> listaPontosCorrigidos{};
    int indexListaCorrigidos = 0;
    wf::Vec3 rayOrigin{};
    float radius = 0.125f;
    float distance = 0.25f;
    bool podeAndar = true;
    bool inNavMesh = true;

    // The destination last asked for. It is kept here as well as on the agent, so that an agent
    // not (yet) on a mesh still knows where it was sent and is sent there once it is.
    wf::Vec3 destination{};

    // Agent radius and height as the minds read them (the agent's own when there is one).
    float agentRadius() const;
    float agentHeight() const;
    wf::NavMeshAgent* agent() const { return _agent.get(); }

    void init();
    void startWalking();
    void startRunning();
    // The agent keeps running, but the body stops with the animation.
    void stopMoving();
    void stepLeft();
    void stepRight();
    void makeOneRotationStep(wf::Vec3 relativePos);
    void moveGajo();
    void stopAndRestart();
    bool verifyPositionInNavmesh();
    void fixThoseOutsideNavmesh();
    static bool ContainsParam(const wf::Animator* controller, std::string_view name);
    static void ResetParameters(wf::Animator* controller);
    static void QuitGame();
    // Puts a body at `to` on the walkable ground: there, at the height of the mesh, when the mesh
    // lies within one unit (the reach the walking animation is held to); otherwise the body stays
    // and false comes back. With no mesh in the scene the body just goes to `to`.
    static bool moveOnMesh(wf::Transform& body, wf::Vec3 to);
    void die();
    bool isMoving() const {
        return locomotionMode == LocomotionMode::MODE_WALKING ||
               locomotionMode == LocomotionMode::MODE_RUNNING;
    }
    // Sends the agent to `p` (kept for later when the agent is not on a mesh yet).
    void setDestination(wf::Vec3 p);

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onAnimatorMove() override;

    static void describe(wf::TypeBuilder<Navigation>& t);

private:
    wf::Animator* animator() const;
    void avoidNeighbours();
    void avoidObstacles();
};

}  // namespace Crowd
