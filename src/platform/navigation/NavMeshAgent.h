#pragma once
#include "platform/base/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

class NavigationSystem;

enum class ObstacleAvoidanceType { None, Low, Medium, Good, High };
template <>
struct EnumNames<ObstacleAvoidanceType> {
    static constexpr std::array<const char*, 5> kNames{"None", "Low", "Medium", "Good", "High"};
};

// Walks its object over the navigation mesh. The crowd of all agents plans paths, steers round
// neighbours and moves the agents once per frame, after the every-frame hooks and routines.
// When enabled on the mesh the agent joins the crowd where the object stands; off the mesh it
// logs a warning and stays out (isOnNavMesh() false) until warp() puts it on.
//
// Distances are metres, speeds metres per second, angular speed degrees per second. Setters
// may be called at any time; the crowd sees the change at its next step.
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Plans a path to the mesh point nearest `target`; false (and an error line) when the
    // agent is not on the mesh or no mesh point is near the target. The path is ready after
    // the next crowd step (pathPending() until then).
    bool setDestination(Vec3 target);
    // The point last asked for; the agent's own position when none was.
    Vec3 destination() const;
    // Forgets the path; the agent slows to a halt.
    void resetPath();

    float speed() const { return speed_; }
    void setSpeed(float v);
    float acceleration() const { return acceleration_; }
    void setAcceleration(float v);
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float v) { angularSpeed_ = v; }
    // The agent halts this far short of its destination.
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float v) { stoppingDistance_ = v; }
    float radius() const { return radius_; }
    void setRadius(float v);
    float height() const { return height_; }
    void setHeight(float v);
    // Height of the object's origin above the mesh surface.
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float v) { baseOffset_ = v; }
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void setObstacleAvoidanceType(ObstacleAvoidanceType v);
    // 0 (most important) .. 99: agents of higher numbers give way more to the others.
    int avoidancePriority() const { return priority_; }
    void setAvoidancePriority(int v);
    // Bit k lets the agent walk on area k (NavMeshSurface::area); -1 is every area.
    int areaMask() const { return areaMask_; }
    void setAreaMask(int v);
    // A stopped agent keeps its path but halts (at its acceleration) until resumed.
    bool isStopped() const { return stopped_; }
    void setStopped(bool v) { stopped_ = v; }
    // Brake ahead of the destination so that the agent halts at the stopping distance, rather
    // than running on at full speed until it is reached.
    bool autoBraking() const { return autoBraking_; }
    void setAutoBraking(bool v) { autoBraking_ = v; }
    // Paths blocked or cut short are planned again by the crowd; the flag is kept for the
    // game's own checks (the crowd always repairs its paths).
    bool autoRepath() const { return autoRepath_; }
    void setAutoRepath(bool v) { autoRepath_ = v; }
    // Whether the crowd moves the object; when off, nextPosition() runs on its own and the
    // game moves the body (by root motion, say).
    bool updatePosition() const { return updatePosition_; }
    void setUpdatePosition(bool v);
    // Whether the object turns (at the angular speed) to face where the agent moves.
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool v) { updateRotation_ = v; }
    // Kept upright either way: the mesh is treated as level ground for turning.
    bool updateUpAxis() const { return updateUpAxis_; }
    void setUpdateUpAxis(bool v) { updateUpAxis_ = v; }

    // The crowd's velocity; writing it pushes the agent this way at the next step, after which
    // steering takes over again (within the acceleration).
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // The velocity the path asks for, before avoidance and acceleration.
    Vec3 desiredVelocity() const;
    // The agent's simulated position on the mesh (the object's, less the base offset, when the
    // crowd moves the object). Writing moves it along the mesh surface towards the point.
    Vec3 nextPosition() const;
    void setNextPosition(Vec3 p);
    // Length of the path still ahead: through the next corners, then straight to the end.
    // 0 without a path.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    // The next corner of the path (the position when there is none).
    Vec3 steeringTarget() const;
    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const;
    // Puts the agent (and the object) at the mesh point nearest `position`, without a path;
    // false when no mesh point is near.
    bool warp(Vec3 position);
    // The mesh boundary nearest to the agent; see NavMesh::findClosestEdge.
    bool findClosestEdge(NavMeshHit* hit) const;

    static void describe(TypeBuilder<NavMeshAgent>& t);
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;
    void paramsChanged() { paramsDirty_ = true; }

    float speed_ = 3.5f;
    float acceleration_ = 8;
    float angularSpeed_ = 120;
    float stoppingDistance_ = 0;
    float radius_ = 0.5f;
    float height_ = 2;
    float baseOffset_ = 0;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::High;
    int priority_ = 50;
    int areaMask_ = -1;
    bool stopped_ = false;
    bool autoBraking_ = true;
    bool autoRepath_ = true;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool updateUpAxis_ = true;

    // Crowd bookkeeping, kept by the NavigationSystem.
    NavigationSystem* system_ = nullptr;
    int systemIndex_ = -1;
    int slot_ = -1;  // dtCrowd agent index, -1 when not in the crowd
    bool paramsDirty_ = true;
    bool hasDestination_ = false;
    Vec3 destination_;
    Vec3 lastWritten_;  // where the crowd last put the object
    bool wrote_ = false;
};

}  // namespace wf
