/*
 * Ties registered agents to a Detour crowd walking on one navigation mesh, and answers position
 * queries on that mesh. A rebuild makes the mesh, then the query, the nearest-polygon index and
 * the crowd, in that order, because the later ones work on the mesh. Agents stay listed in agents_
 * with or without a mesh; a slot_ of 0 or more means the agent is also in the crowd. Each step
 * feeds moved objects and changed settings into the crowd, updates it, then writes positions and
 * rotations back. Queries first snap the point to a polygon and continue from there.
 */
#include "platform/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

namespace wf {
namespace {

// The class hands polygon refs out as unsigned int, so its header needs no Detour include. With
// Detour built for 64-bit refs they would be cut short, hence the stop at compile time.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int), "poly refs are 32-bit here");

// The engine last asked for and the system found in it. Both the constructor and the destructor
// clear the engine, so a system that has come or gone since is looked up afresh.
Engine* gCachedEngine = nullptr;
NavigationSystem* gCachedSystem = nullptr;

// Starting size of the crowd; a rebuild doubles it until the listed agents fit, so 150 agents get
// 64, 128, then 256 places.
constexpr int kInitialCrowd = 64;
// Size of the node pool for searches made through query_; the crowd plans its paths with a query
// of its own.
constexpr int kQueryNodes = 2048;
// How far from the mesh a point may be and still find it, for agents and destinations.
constexpr float kDestinationReach = 5.0f;

// Detour takes points as three floats in a row, so x, y and z must lie next to each other in Vec3.
// The pointer lasts only as long as the vector it came from.
const float* ptr(const Vec3& v) {
    return &v.x;
}
Vec3 vec(const float* f) {
    return {f[0], f[1], f[2]};
}

std::string where(const NavMeshAgent& a) {
    return "NavMeshAgent on '" + a.gameObject().name() + "'";
}

// snprintf stops at the end of the buffer, so huge coordinates are cut off in the message and do
// not overrun it.
std::string text(Vec3 p) {
    char buf[96];
    std::snprintf(buf, sizeof(buf), "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

// The status is printed in hex because Detour packs it from bits: the high ones tell success or
// failure, the low ones the detail.
void logStatus(const char* what, dtStatus status) {
    char buf[160];
    std::snprintf(buf, sizeof(buf), "Navigation: %s failed (Detour status 0x%08x)", what, status);
    Log::error(buf);
}

// A polygon passes when its flags share a bit with the low 16 bits of the mask. A mask of -1
// becomes 0xffff and accepts any flag; a mask of 0 lets nothing through.
dtQueryFilter filterFor(int areaMask) {
    dtQueryFilter f;
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

// The filter of a mask, kept for the next query: building one sets every area's cost, and the
// walkers' thousands of samples a frame mostly ask with the same mask.
const dtQueryFilter& queryFilter(int areaMask) {
    // Mask and filter start as a matching pair and must change together. Callers share the one
    // filter, so a reference obtained earlier changes its meaning once another mask is asked for:
    // use it before the next call.
    static int mask = -1;
    static dtQueryFilter filter = filterFor(-1);
    if (areaMask != mask) {
        filter = filterFor(areaMask);
        mask = areaMask;
    }
    return filter;
}

// The search box for joining the mesh grows with the agent but has a floor: radius 0.5 and height
// 2 give 1 by 2 by 1, radius 0.8 gives 1.6 to each side.
Vec3 agentHalfExtents(const NavMeshAgent& a) {
    float r = std::max(1.0f, a.radius() * 2);
    return {r, std::max(2.0f, a.height()), r};
}

}  // namespace

// The answer is also 0 while a path is still being planned or after planning failed, so 0 alone
// does not mean the agent has arrived.
float remainingDistanceOf(const dtCrowdAgent& ag) {
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
    // Through the corners the crowd keeps, then straight on to the end of the planned path.
    float d = 0;
    // Each leg starts where the last one ended: an agent at 0 with corners at 3 and 7 along a line
    // sums 3 + 4 = 7.
    const float* from = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
        d += dtVdist(from, &ag.cornerVerts[i * 3]);
        from = &ag.cornerVerts[i * 3];
    }
    // A last corner with the end flag is the end of the path, so the sum is complete. Otherwise
    // the rest is taken as a straight line, which comes out too short if the path still bends
    // beyond the kept corners.
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        d += dtVdist(from, ag.corridor.getTarget());
    return d;
}

// current() may already have remembered null for this engine, from before the system was
// installed. Forgetting the engine makes the next call look again.
NavigationSystem::NavigationSystem() {
    gCachedEngine = nullptr;
}

NavigationSystem::~NavigationSystem() {
    // Agents can outlive the system. Without their pointer to it they no longer call into it, and
    // they can be added to another one later.
    for (NavMeshAgent* a : agents_)
        if (a) {
            a->system_ = nullptr;
            a->slot_ = -1;
        }
    destroyMesh();
    gCachedEngine = nullptr;
    gCachedSystem = nullptr;
}

NavigationSystem* NavigationSystem::current() {
    Engine* e = Engine::currentOrNull();
    if (!e) return nullptr;
    // A null result is remembered too, so an engine without navigation is searched once and not on
    // each call.
    if (e != gCachedEngine) {
        gCachedEngine = e;
        gCachedSystem = e->system<NavigationSystem>();
    }
    return gCachedSystem;
}

// --- the mesh -------------------------------------------------------------------------------

void NavigationSystem::sceneActivated(Scene& scene) {
    rebuild(scene);
}

void NavigationSystem::sceneUnloading(Scene& scene) {
    // Only the scene the mesh was built from takes it down; if another scene has been activated
    // since, its mesh stays.
    if (&scene == scene_) {
        destroyMesh();
        scene_ = nullptr;
    }
}

// Returns to the state without a mesh, and does no harm when nothing was built. Agents stay listed
// and only lose their slots, which index the crowd about to go. The crowd and the query hold
// pointers to the mesh, so they are freed before it.
void NavigationSystem::destroyMesh() {
    for (NavMeshAgent* a : agents_)
        if (a) a->slot_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    capacity_ = 0;
    dtFreeNavMeshQuery(query_);
    query_ = nullptr;
    nearestIndex_.clear();
    mesh_.reset();
    // Filter numbers belong to the crowd just freed, and remembered samples to the old mesh.
    // Keeping the samples would answer questions with points on a surface that is gone.
    filterMasks_.clear();
    samples_.clear();
}

void NavigationSystem::rebuild(Scene& scene) {
    destroyMesh();
    scene_ = &scene;
    // Back to the defaults first, so that a scene without a surface does not inherit the previous
    // scene's agent size and voxels.
    settings_ = {};
    NavMeshGeometry geometry = NavMeshBuilder::collect(scene, settings_);
    if (geometry.empty()) return;
    std::string error;
    mesh_ = NavMeshBuilder::build(geometry, settings_, error);
    if (!mesh_) {
        // An empty error means that nothing walkable was left, which is no failure and is not
        // logged.
        if (!error.empty()) Log::error("Navigation: " + error);
        return;
    }
    query_ = dtAllocNavMeshQuery();
    // A query that could not be allocated counts as failed. destroyMesh then removes the mesh as
    // well, so that mesh_ and query_ exist together or not at all.
    dtStatus st = query_ ? query_->init(mesh_.get(), kQueryNodes) : DT_FAILURE;
    if (dtStatusFailed(st)) {
        logStatus("mesh query set-up", st);
        destroyMesh();
        return;
    }
    nearestIndex_.build(*mesh_);  // a mesh of several tiles is searched by Detour alone
    if (holes_) compact();        // the crowd is sized by the agents there are
    int want = kInitialCrowd;
    while (want < static_cast<int>(agents_.size())) want *= 2;
    // If this fails the mesh and query remain: position queries still answer, while agents stay
    // without a slot.
    if (!createCrowd(want)) return;
    for (NavMeshAgent* a : agents_) {
        if (!a) continue;
        // The new crowd knows nothing of earlier targets, so each agent that had a destination
        // asks for it again. The point originally asked for is used, not the one it was snapped
        // to, because the new mesh may snap it elsewhere.
        if (place(*a, a->transform().position() - Vec3{0, a->baseOffset(), 0}, true) &&
            a->hasDestination_)
            setDestination(*a, a->destination_);
    }
}

// The new crowd is complete before it replaces the old one, so a failure leaves crowd_ and
// capacity_ as the caller set them. Needs mesh_.
bool NavigationSystem::createCrowd(int capacity) {
    dtCrowd* crowd = dtAllocCrowd();
    // The crowd derives its neighbour grid and its placement search from this radius, so it takes
    // the largest among the settings and the listed agents.
    float maxRadius = settings_.agentRadius;
    for (NavMeshAgent* a : agents_)
        if (a) maxRadius = std::max(maxRadius, a->radius());
    if (!crowd || !crowd->init(capacity, maxRadius, mesh_.get())) {
        Log::error("Navigation: the crowd could not be set up for " + std::to_string(capacity) +
                   " agents");
        dtFreeCrowd(crowd);
        return false;
    }
    // Avoidance quality does nothing until these are set: sampling grows from Low to High.
    dtObstacleAvoidanceParams p;
    // Starting from Detour's own preset keeps its values for the fields not set below.
    std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
    // One row per quality, with directions, rings and passes. The lowest tries up to 5 * 2 + 1 =
    // 11 velocities in one pass, the highest up to 7 * 3 + 1 = 22 in each of 3. fillParams picks
    // the row by its index.
    const unsigned char quality[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = quality[i][0];
        p.adaptiveRings = quality[i][1];
        p.adaptiveDepth = quality[i][2];
        crowd->setObstacleAvoidanceParams(i, &p);
    }
    dtFreeCrowd(crowd_);
    crowd_ = crowd;
    capacity_ = capacity;
    // Filter 0 is kept for every area: filterIndex returns it for full masks and as its fallback.
    // When the crowd grows, the list is already filled and its order stays, so agents' filter
    // numbers keep their meaning.
    if (filterMasks_.empty()) filterMasks_.push_back(-1);
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        *crowd_->getEditableFilter(static_cast<int>(i)) = filterFor(filterMasks_[i]);
    return true;
}

// A full crowd is replaced by one twice the size; agents keep position, velocity and target.
bool NavigationSystem::grow() {
    // What is carried from the old crowd to the new one. The planned path is not among it; it is
    // planned again from the saved target.
    struct Saved {
        NavMeshAgent* agent;
        float pos[3], vel[3], target[3];
        dtPolyRef targetRef;
        bool hadTarget;
    };
    std::vector<Saved> saved;
    for (NavMeshAgent* a : agents_) {
        // An agent that place() is just adding has slot -1 here, so it is not saved and place()
        // adds it afterwards.
        if (!a || a->slot_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->slot_);
        // A target still being planned counts as one. In the three excluded states there is no
        // position to walk to, so there is nothing to request again.
        Saved s{a,
                {},
                {},
                {},
                ag->targetRef,
                ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                    ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                    ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY};
        dtVcopy(s.pos, ag->npos);
        dtVcopy(s.vel, ag->vel);
        dtVcopy(s.target, ag->targetPos);
        saved.push_back(s);
    }
    dtCrowd* old = crowd_;
    // The old crowd is held aside, since createCrowd frees whatever crowd_ points to. It is put
    // back on failure and freed here on success. capacity_ changes only on success, for example
    // from 64 to 128.
    crowd_ = nullptr;
    if (!createCrowd(capacity_ * 2)) {
        crowd_ = old;
        return false;
    }
    dtFreeCrowd(old);
    for (Saved& s : saved) {
        dtCrowdAgentParams p;
        fillParams(*s.agent, p);
        // Slots are handed out afresh and may differ from the old ones, so pointers to crowd
        // agents taken before growing are no longer valid.
        s.agent->slot_ = crowd_->addAgent(s.pos, &p);
        s.agent->paramsDirty_ = false;
        if (s.agent->slot_ < 0) continue;
        // addAgent starts an agent at rest; putting the velocity back keeps a walker from stopping
        // for a moment.
        dtVcopy(crowd_->getEditableAgent(s.agent->slot_)->vel, s.vel);
        if (s.hadTarget) crowd_->requestMoveTarget(s.agent->slot_, s.targetRef, s.target);
    }
    return true;
}

// Turns a mask into the number of a crowd filter. Agents with the same mask share one: the first
// mask that is not full gets 1, the next different one 2. The position in filterMasks_ is the
// filter's number in the crowd, so entries must not be reordered.
int NavigationSystem::filterIndex(int areaMask) {
    if ((areaMask & 0xffff) == 0xffff) return 0;
    for (size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == areaMask) return static_cast<int>(i);
    // Detour crowds hold a fixed number of filters, and entries are freed only with the mesh. Once
    // they are used up, new masks fall back to filter 0.
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        Log::warning("Navigation: more than 16 different area masks; agents with mask " +
                     std::to_string(areaMask) + " walk on every area");
        return 0;
    }
    filterMasks_.push_back(areaMask);
    if (crowd_)
        *crowd_->getEditableFilter(static_cast<int>(filterMasks_.size()) - 1) = filterFor(areaMask);
    return static_cast<int>(filterMasks_.size()) - 1;
}

// Needs a crowd, because filterIndex may set up one of its filters. Negative sizes and speeds are
// raised to the limits below. The top speed set here is replaced in each step by desiredSpeed.
void NavigationSystem::fillParams(const NavMeshAgent& a, dtCrowdAgentParams& p) {
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(0.0f, a.radius());
    p.height = std::max(0.01f, a.height());
    p.maxAcceleration = std::max(0.0f, a.acceleration());
    p.maxSpeed = std::max(0.0f, a.speed());
    // Both ranges follow the radius: 0.5 gives 6 for noticing neighbours and walls and 15 for
    // shortening the path. The floor keeps them above zero for an agent of radius 0.
    p.collisionQueryRange = std::max(0.1f, p.radius * 12);
    p.pathOptimizationRange = std::max(0.1f, p.radius * 30);
    // DetourCrowd has no priorities: a less important agent pushes away from its neighbours
    // harder, so the more important one keeps its line.
    p.separationWeight =
        0.5f + 3.0f * static_cast<float>(std::clamp(a.avoidancePriority(), 0, 99)) / 99.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.obstacleAvoidanceType() != ObstacleAvoidanceType::None) {
        // The separation weight counts only with this flag: priority 0 gives 0.5 and 99 gives 3.5.
        // With avoidance set to None, neither applies.
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // None is handled above, so the remaining types count from 1 and are shifted to the rows
        // 0..3 set in createCrowd.
        p.obstacleAvoidanceType = static_cast<unsigned char>(
            std::clamp(static_cast<int>(a.obstacleAvoidanceType()) - 1, 0, 3));
    }
    p.queryFilterType = static_cast<unsigned char>(filterIndex(a.areaMask()));
    p.userData = const_cast<NavMeshAgent*>(&a);
}

bool NavigationSystem::nearestPoly(Vec3 point, Vec3 ext, const dtQueryFilter& filter,
                                   unsigned int& ref, Vec3& nearest) const {
    // On failure ref is 0 and `nearest` keeps what it had, so callers must look at the result
    // first.
    ref = 0;
    if (!query_) return false;
    float out[3];
    dtPolyRef r = 0;
    // The index returns false when it leaves the search to Detour; true with r still 0 means that
    // nothing was found.
    if (!nearestIndex_.find(*query_, ptr(point), ptr(ext), filter, r, out)) {
        dtStatus st = query_->findNearestPoly(ptr(point), ptr(ext), &filter, &r, out);
        if (dtStatusFailed(st)) {
            logStatus("nearest polygon search", st);
            return false;
        }
    }
    // Detour picks among polygons whose bounds touch the box; the point itself may lie outside.
    if (!r || std::fabs(out[0] - point.x) > ext.x || std::fabs(out[1] - point.y) > ext.y ||
        std::fabs(out[2] - point.z) > ext.z)
        return false;
    // Reached only with a point inside the box: for a reach of 1, a nearest point 1.4 away along x
    // was turned down above.
    ref = r;
    nearest = vec(out);
    return true;
}

unsigned int NavigationSystem::findNearestPoly(Vec3 point, Vec3 halfExtents, int areaMask,
                                               Vec3& nearest) const {
    // Unlike nearestPoly, this does not check that the point found lies inside the box, and a
    // failed search gives 0 without a log entry. `nearest` is written only when there is a
    // polygon.
    if (!query_) return 0;
    const dtQueryFilter& filter = queryFilter(areaMask);
    float out[3];
    dtPolyRef r = 0;
    if (!nearestIndex_.find(*query_, ptr(point), ptr(halfExtents), filter, r, out) &&
        dtStatusFailed(query_->findNearestPoly(ptr(point), ptr(halfExtents), &filter, &r, out)))
        return 0;
    if (r) nearest = vec(out);
    return r;
}

// --- queries --------------------------------------------------------------------------------

bool NavigationSystem::samplePosition(Vec3 point, float maxDistance, int areaMask,
                                      NavMeshHit& hit) const {
    hit = {};
    // Written as a negated comparison so that a NaN distance is refused too. One test of the sum
    // covers three coordinates, since a NaN or infinity in any of them makes the sum non-finite.
    if (!query_ || !(maxDistance >= 0) || !std::isfinite(point.x + point.y + point.z)) return false;
    constexpr std::size_t kMemo = 1024;
    // Made at the first question and dropped by destroyMesh, so an entry always belongs to the
    // current mesh.
    if (samples_.empty()) samples_.resize(kMemo);
    // The question is kept as raw bits, so only an exact repeat matches. 0 and -0 count as
    // different, which costs a search but never gives a wrong answer.
    std::uint32_t bits[5];
    std::memcpy(bits, &point.x, sizeof(float));
    std::memcpy(bits + 1, &point.y, sizeof(float));
    std::memcpy(bits + 2, &point.z, sizeof(float));
    std::memcpy(bits + 3, &maxDistance, sizeof(float));
    std::memcpy(bits + 4, &areaMask, sizeof(int));
    std::uint32_t key = 2166136261u;
    for (std::uint32_t b : bits) key = (key ^ b) * 16777619u;
    // Questions that fall on the same entry replace each other. The key only chooses the entry;
    // the full comparison below decides whether it answers.
    SampleMemo& memo = samples_[key % kMemo];
    // An unused entry cannot match: its reach bits are those of a NaN, and such a reach was
    // refused above.
    if (std::memcmp(memo.question, bits, sizeof(bits)) == 0) {
        hit = memo.hit;
        return true;
    }
    unsigned int ref;
    Vec3 nearest;
    if (!nearestPoly(point, {maxDistance, maxDistance, maxDistance}, queryFilter(areaMask), ref,
                     nearest))
        return false;
    float d = Vec3::distance(point, nearest);
    // The search covered a box, whose corners lie farther away than its sides. With a reach of 1,
    // a point off by 0.8 in x and in z passes the box but is 1.13 away.
    if (d > maxDistance) return false;
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    // The normal is straight up whatever the slope, and the area is returned as a mask bit: area 3
    // gives 8.
    hit = {nearest, Vec3::up(), d, 1 << area, true};
    // Stored only after a find, so a miss is searched again each time.
    std::memcpy(memo.question, bits, sizeof(bits));
    memo.hit = hit;
    return true;
}

bool NavigationSystem::findClosestEdge(Vec3 point, int areaMask, NavMeshHit& hit) const {
    hit = {};
    if (!query_ || !std::isfinite(point.x + point.y + point.z)) return false;
    dtQueryFilter f = filterFor(areaMask);
    unsigned int ref;
    Vec3 nearest;
    constexpr float kReach = 100.0f;
    // The point is first brought onto the mesh from up to 100 m along each axis, because the wall
    // search has to start on a polygon.
    if (!nearestPoly(point, {kReach, kReach, kReach}, f, ref, nearest)) return false;
    float dist = 0, pos[3], normal[3];
    // Borders to polygons the filter rejects count as walls too, so the edge found depends on the
    // mask.
    dtStatus st = query_->findDistanceToWall(ref, ptr(nearest), 1e4f, &f, &dist, pos, normal);
    if (dtStatusFailed(st)) {
        logStatus("closest edge search", st);
        return false;
    }
    unsigned char area = 0;
    mesh_->getPolyArea(ref, &area);
    Vec3 edge = vec(pos);
    // `dist` was measured from the snapped point. The distance returned runs from the point asked
    // about, and only horizontally.
    hit = {edge, vec(normal), std::hypot(edge.x - point.x, edge.z - point.z), 1 << area, true};
    return true;
}

// Looks through a column one cell to each side and 1000 m up and down, and takes the surface
// nearest to the point, so with several floors the height asked from matters.
std::optional<float> NavigationSystem::meshHeight(Vec3 point) const {
    if (!query_) return std::nullopt;
    dtQueryFilter f = filterFor(-1);
    unsigned int ref;
    Vec3 nearest;
    float cell = settings_.cellSize;
    if (!nearestPoly(point, {cell, 1000.0f, cell}, f, ref, nearest)) return std::nullopt;
    // The box is square: with cells of 0.25, an offset of 0.2 in both x and z passes it but is
    // 0.28 away, and is turned down.
    if (std::hypot(nearest.x - point.x, nearest.z - point.z) > cell) return std::nullopt;
    float h = nearest.y;
    // getPolyHeight reads the height from the detail mesh; when it cannot, the nearest point's own
    // height serves.
    if (dtStatusFailed(query_->getPolyHeight(ref, ptr(nearest), &h))) return nearest.y;
    return h;
}

// --- agents ---------------------------------------------------------------------------------

void NavigationSystem::add(NavMeshAgent& a) {
    // An agent that already has a system is left alone, so adding it twice makes no second entry.
    if (a.system_) return;
    a.system_ = this;
    // The index lets remove() find the entry without a search; compact() keeps it right.
    a.systemIndex_ = static_cast<int>(agents_.size());
    agents_.push_back(&a);
    // Without a crowd the agent is only listed, and the next rebuild places it. One too far from
    // the mesh also stays listed, without a slot.
    if (crowd_) place(a, a.transform().position() - Vec3{0, a.baseOffset(), 0}, true);
}

void NavigationSystem::remove(NavMeshAgent& a) {
    if (a.system_ != this) return;
    if (crowd_ && a.slot_ >= 0) crowd_->removeAgent(a.slot_);
    a.slot_ = -1;
    // The entry is nulled and not erased, so indexes held by other agents and by a running step
    // stay right.
    agents_[static_cast<size_t>(a.systemIndex_)] = nullptr;
    a.system_ = nullptr;
    a.systemIndex_ = -1;
    // Closing the gaps costs the whole list: once they are many, or after the next walk.
    ++holes_;
    // Of 10 entries, 5 holes are left alone and the sixth closes the gaps. During a step the list
    // must not shift, so animate does it at the end.
    if (!walking_ && holes_ * 2 > agents_.size()) compact();
}

// Closes the gaps in place and keeps the order. Writing never gets ahead of reading, so no entry
// is lost.
void NavigationSystem::compact() {
    size_t out = 0;
    for (NavMeshAgent* a : agents_)
        if (a) {
            a->systemIndex_ = static_cast<int>(out);
            agents_[out++] = a;
        }
    agents_.resize(out);
    holes_ = 0;
}

size_t NavigationSystem::agentCount() const {
    return static_cast<size_t>(
        std::count_if(agents_.begin(), agents_.end(), [](NavMeshAgent* a) { return a; }));
}

// Takes a position at mesh level, with the base offset already removed, and snaps it to the mesh.
// An agent already in the crowd is taken out and added again, which also drops its velocity and
// target there.
bool NavigationSystem::place(NavMeshAgent& a, Vec3 position, bool logFailure) {
    if (!crowd_) return false;
    unsigned int ref;
    Vec3 nearest;
    dtQueryFilter f = filterFor(a.areaMask());
    if (!nearestPoly(position, agentHalfExtents(a), f, ref, nearest)) {
        if (logFailure)
            Log::warning(where(a) + ": not close enough to the navigation mesh at " +
                         text(position) + " to join it");
        return false;
    }
    // Only now: an agent that cannot be placed elsewhere stays where it was.
    if (a.slot_ >= 0) {
        crowd_->removeAgent(a.slot_);
        a.slot_ = -1;
    }
    dtCrowdAgentParams p;
    fillParams(a, p);
    int slot = crowd_->addAgent(ptr(nearest), &p);
    // A full crowd gives -1. The agent's own slot is -1 by now, so grow() moves the others only,
    // and the second try finds room in the larger crowd.
    if (slot < 0 && grow()) slot = crowd_->addAgent(ptr(nearest), &p);
    if (slot < 0) {
        Log::error(where(a) + ": the crowd has no room for another agent");
        return false;
    }
    a.slot_ = slot;
    a.paramsDirty_ = false;
    if (a.updatePosition()) {
        a.transform().setPosition(nearest + Vec3{0, a.baseOffset(), 0});
        // Read back from the transform and not taken from the sum above: animate compares for
        // exact equality, and any rounding in the transform would look like a move by game code.
        a.lastWritten_ = a.transform().position();
        a.wrote_ = true;
    }
    return true;
}

// Null unless the agent has an active place in the crowd. The result points into the crowd's own
// storage, so it must not be kept across growing or rebuilding.
const dtCrowdAgent* NavigationSystem::crowdAgent(const NavMeshAgent& a) const {
    if (!crowd_ || a.slot_ < 0) return nullptr;
    const dtCrowdAgent* ag = crowd_->getEditableAgent(a.slot_);
    return ag && ag->active ? ag : nullptr;
}

dtCrowdAgent* NavigationSystem::editableCrowdAgent(const NavMeshAgent& a) {
    if (!crowd_ || a.slot_ < 0) return nullptr;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.slot_);
    return ag && ag->active ? ag : nullptr;
}

bool NavigationSystem::setDestination(NavMeshAgent& a, Vec3 target) {
    dtCrowdAgent* ag = editableCrowdAgent(a);
    if (!ag) {
        Log::error(where(a) +
                   ": setDestination can only be called on an active agent placed on a "
                   "navigation mesh");
        return false;
    }
    unsigned int ref;
    Vec3 nearest;
    // The destination is searched with the agent's own filter, so it lands on an area the agent
    // may walk on.
    const dtQueryFilter& f = *crowd_->getFilter(ag->params.queryFilterType);
    if (!nearestPoly(target, {kDestinationReach, kDestinationReach, kDestinationReach}, f, ref,
                     nearest)) {
        Log::warning(where(a) + ": no navigation mesh near the destination " + text(target));
        return false;
    }
    // Kept as asked for, before snapping, so that a rebuild can look for it on the new mesh. A
    // destination with no mesh near it never gets here, and the earlier one stays in force.
    a.destination_ = target;
    a.hasDestination_ = true;
    // Asking again for the target already being walked to (chasers do it every frame) keeps
    // the path instead of planning it afresh.
    bool walking = ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
                   ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
                   ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY;
    // The limit is a squared distance: 1e-8 means the targets are within 0.1 mm of each other.
    if (walking && ag->targetRef == ref && dtVdistSqr(ag->targetPos, ptr(nearest)) < 1e-8f)
        return true;
    // This only enters the request; the path is planned during the crowd's updates.
    if (!crowd_->requestMoveTarget(a.slot_, ref, ptr(nearest))) {
        Log::error(where(a) + ": the crowd refused the destination " + text(target));
        return false;
    }
    return true;
}

void NavigationSystem::resetPath(NavMeshAgent& a) {
    // Cleared even when the agent is not in the crowd, so that a later rebuild does not send it
    // off again.
    a.hasDestination_ = false;
    if (crowdAgent(a)) crowd_->resetMoveTarget(a.slot_);
}

void NavigationSystem::moveAgent(NavMeshAgent& a, Vec3 position) {
    dtCrowdAgent* ag = editableCrowdAgent(a);
    if (!ag || !std::isfinite(position.x + position.y + position.z)) return;
    // Along the surface from where the agent is, so it cannot be pushed through walls.
    const dtQueryFilter* f = crowd_->getFilter(ag->params.queryFilterType);
    // The corridor and npos both hold the agent's position and have to agree, so what the corridor
    // reached is copied over. It may fall short of the position asked for.
    if (ag->corridor.movePosition(ptr(position), query_, f))
        dtVcopy(ag->npos, ag->corridor.getPos());
}

bool NavigationSystem::warp(NavMeshAgent& a, Vec3 position) {
    if (!crowd_) {
        Log::warning(where(a) + ": warp needs a navigation mesh");
        return false;
    }
    // place() is told not to log, since the message here says what was being tried.
    if (!place(a, position, false)) {
        Log::warning(where(a) + ": no navigation mesh near " + text(position) + " to warp to");
        return false;
    }
    // Adding the agent again has already dropped its target in the crowd. The remembered
    // destination goes as well, or a rebuild would bring it back.
    a.hasDestination_ = false;
    // place() moves the object only when the agent drives its position. A warp moves it in either
    // case, so the other case is done here.
    if (!a.updatePosition()) {
        const dtCrowdAgent* ag = crowdAgent(a);
        a.transform().setPosition(vec(ag->npos) + Vec3{0, a.baseOffset(), 0});
    }
    return true;
}

bool NavigationSystem::agentClosestEdge(const NavMeshAgent& a, NavMeshHit& hit) const {
    hit = {};
    const dtCrowdAgent* ag = crowdAgent(a);
    // An agent in the crowd implies that query_ and mesh_ exist, because a crowd is made only
    // after both and goes with them.
    if (!ag) return false;
    float dist = 0, pos[3], normal[3];
    // Starts from the agent's own polygon and position, so no nearest search is needed and `dist`
    // can be returned as it is.
    dtStatus st = query_->findDistanceToWall(ag->corridor.getFirstPoly(), ag->npos, 1e4f,
                                             crowd_->getFilter(ag->params.queryFilterType), &dist,
                                             pos, normal);
    if (dtStatusFailed(st)) {
        logStatus("closest edge search", st);
        return false;
    }
    unsigned char area = 0;
    mesh_->getPolyArea(ag->corridor.getFirstPoly(), &area);
    hit = {vec(pos), vec(normal), dist, 1 << area, true};
    return true;
}

// --- the step -------------------------------------------------------------------------------

float NavigationSystem::desiredSpeed(const NavMeshAgent& a, const dtCrowdAgent& ag) const {
    if (a.isStopped()) return 0;
    float top = std::max(0.0f, a.speed());
    // Without a valid path there is no distance to brake over, so the top speed stays.
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return top;
    float stop = a.stoppingDistance();
    if (stop <= 0 && !a.autoBraking()) return top;
    // What is left counts up to the stopping distance. With acceleration 8 and 1 m left, braking
    // allows sqrt(2 * 8 * 1) = 4 m/s; with 4 m left it allows 8, and the agent's own speed is
    // usually the lower one.
    float left = remainingDistanceOf(ag) - stop;
    if (stop > 0 && left <= 0) return 0;
    if (!a.autoBraking()) return top;
    // The speed from which the acceleration brings the agent to rest over what is left.
    return std::min(top,
                    std::sqrt(2.0f * std::max(0.01f, a.acceleration()) * std::max(0.0f, left)));
}

void NavigationSystem::animate(float dt) {
    if (!crowd_ || dt <= 0) return;
    // While set, remove() leaves holes and does not shift the list under the loops below.
    walking_ = true;
    // Fixed for the whole step: agents added during it go to the end of the list and wait for the
    // next one. Looping by index also survives the list being reallocated.
    size_t n = agents_.size();
    for (size_t i = 0; i < n; ++i) {
        NavMeshAgent* a = agents_[i];
        if (!a || a->slot_ < 0) continue;
        dtCrowdAgent* ag = crowd_->getEditableAgent(a->slot_);
        if (!ag->active) continue;
        // Game code moved the object: the agent goes along.
        if (a->updatePosition_ && a->wrote_) {
            Vec3 p = a->transform().position();
            // Any difference from what the last step wrote counts as a move, however small.
            if (!(p == a->lastWritten_)) moveAgent(*a, p - Vec3{0, a->baseOffset_, 0});
        }
        bool refreshed = false;
        if (a->paramsDirty_) {
            dtCrowdAgentParams p;
            fillParams(*a, p);
            crowd_->updateAgentParameters(a->slot_, &p);
            a->paramsDirty_ = false;
            refreshed = true;
        }
        const float speed = desiredSpeed(*a, *ag);
        // Must come after the settings are refreshed, since fillParams puts the full speed back.
        ag->params.maxSpeed = speed;
        // The crowd steers a walker with a target at its top speed, here 0: its desired velocity
        // comes out 0, and avoidance can only pick 0 as well, which is what the agent is given
        // without it. (Not so for an agent of no size, whose braking divides by it, nor one
        // whose filter has just changed, which may lose its target in the step.)
        if (speed == 0 && stillSkipAvoidance_ && !refreshed && ag->params.radius > 0 &&
            (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) &&
            ag->state == DT_CROWDAGENT_STATE_WALKING &&
            ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
            ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            // Remembered so the flag can be set again after the update; left off, the agent would
            // walk on without avoidance once it has a speed again.
            still_.push_back(a->slot_);
        }
    }
    crowd_->update(dt, nullptr);
    // Their settings are as they were between steps.
    for (int slot : still_)
        crowd_->getEditableAgent(slot)->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    still_.clear();
    for (size_t i = 0; i < n; ++i) {
        NavMeshAgent* a = agents_[i];
        // Entries are checked again because an agent may have been removed or lost its slot since
        // the first loop.
        if (!a || a->slot_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->slot_);
        if (!ag->active) continue;
        Transform& t = a->transform();
        if (a->updatePosition_) {
            t.setPosition(vec(ag->npos) + Vec3{0, a->baseOffset_, 0});
            a->lastWritten_ = t.position();
            a->wrote_ = true;
        } else {
            // The object's position is not driven here. Should that be switched on later, the
            // first step must not take the gap between object and agent for a move by game code.
            a->wrote_ = false;
        }
        if (a->updateRotation_) {
            Vec3 v{ag->vel[0], 0, ag->vel[2]};
            // The limit is on the squared speed, so below 0.01 m/s the object keeps its facing and
            // does not turn after tiny drifts. Height is left out, so it stays upright on slopes.
            if (v.sqrMagnitude() > 1e-4f)
                t.setRotation(Quat::rotateTowards(t.rotation(), Quat::lookRotation(v),
                                                  a->angularSpeed_ * dt));
        }
    }
    walking_ = false;
    // Closes the holes left by agents removed during the step, now that no loop relies on the
    // indexes.
    if (holes_) compact();
}

}  // namespace wf
