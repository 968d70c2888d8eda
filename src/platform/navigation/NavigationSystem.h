#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NearestPolyIndex.h"

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
struct dtCrowdAgent;
struct dtCrowdAgentParams;
class dtQueryFilter;

namespace wf {

class NavMeshAgent;

// Owns the active scene's navigation mesh (built with Recast when the scene is activated) and
// the DetourCrowd that moves every NavMeshAgent.
//
// The crowd steps in animate(), i.e. after the every-frame hooks and routines: destinations set
// in update() are planned and walked in the same frame, and late updates see the moved bodies.
// Install navigation before animation so that root-motion hooks read this frame's agents.
class NavigationSystem : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    void sceneActivated(Scene& scene) override;
    void sceneUnloading(Scene& scene) override;
    void animate(float dt) override;

    // The system of the current engine, or null when navigation is not installed.
    static NavigationSystem* current();

    bool hasMesh() const { return mesh_ != nullptr; }
    // Builds the mesh of `scene` again and puts the agents back on it.
    void rebuild(Scene& scene);
    const NavMeshBuildSettings& settings() const { return settings_; }

    bool samplePosition(Vec3 point, float maxDistance, int areaMask, NavMeshHit& hit) const;
    bool findClosestEdge(Vec3 point, int areaMask, NavMeshHit& hit) const;
    std::optional<float> meshHeight(Vec3 point) const;
    // The polygon whose surface is nearest `point` among those whose bounds touch the box
    // (0 when none, or without a mesh), and the nearest point on it: what Detour's
    // findNearestPoly answers, found the quicker way the queries above use.
    unsigned int findNearestPoly(Vec3 point, Vec3 halfExtents, int areaMask, Vec3& nearest) const;

    // Agents, for NavMeshAgent.
    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    bool setDestination(NavMeshAgent& agent, Vec3 target);
    void resetPath(NavMeshAgent& agent);
    void moveAgent(NavMeshAgent& agent, Vec3 position);
    bool warp(NavMeshAgent& agent, Vec3 position);
    bool agentClosestEdge(const NavMeshAgent& agent, NavMeshHit& hit) const;
    const dtCrowdAgent* crowdAgent(const NavMeshAgent& agent) const;
    dtCrowdAgent* editableCrowdAgent(const NavMeshAgent& agent);
    size_t agentCount() const;

    // Whether agents standing still (halted, or at their stopping distance) skip the crowd's
    // avoidance sampling during its step: with no speed to choose from, its answer for them is
    // standing still, which they do without it. On by default; off for tests that compare.
    void setStillAgentsSkipAvoidance(bool skip) { stillSkipAvoidance_ = skip; }

    // The Detour objects, for benchmarks and tools that compare with the library alone.
    dtNavMesh* detourMesh() const { return mesh_.get(); }
    dtCrowd* detourCrowd() const { return crowd_; }

private:
    void destroyMesh();
    bool createCrowd(int capacity);
    bool grow();
    void fillParams(const NavMeshAgent& agent, dtCrowdAgentParams& params);
    int filterIndex(int areaMask);
    bool place(NavMeshAgent& agent, Vec3 position, bool logFailure);
    bool nearestPoly(Vec3 point, Vec3 halfExtents, const dtQueryFilter& filter, unsigned int& ref,
                     Vec3& nearest) const;
    float desiredSpeed(const NavMeshAgent& agent, const dtCrowdAgent& ag) const;
    void compact();

    NavMeshBuildSettings settings_;
    NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    NearestPolyIndex nearestIndex_;  // of mesh_
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    Scene* scene_ = nullptr;
    std::vector<int> filterMasks_;  // area mask of each crowd filter
    std::vector<NavMeshAgent*> agents_;
    // Points found on the mesh, by the exact question asked: a body that has not moved since it
    // last asked (one standing in a conversation asks every frame) is answered from here. Only
    // finds are kept; the mesh going drops them all.
    struct SampleMemo {
        std::uint32_t question[5] = {0, 0, 0, 0xffffffffu, 0};  // point, reach, mask, bit for bit
        NavMeshHit hit;
    };
    mutable std::vector<SampleMemo> samples_;
    bool stillSkipAvoidance_ = true;
    std::vector<int> still_;  // crowd slots whose avoidance is off for the current step
    bool walking_ = false;
    std::size_t holes_ = 0;  // removed entries still in the list as nulls
};

float remainingDistanceOf(const dtCrowdAgent& ag);

}  // namespace wf
