/*
 * Forwards mesh queries to the current navigation system, and answers with nothing found when
 * there is no system.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/Terrain.h"
#include "platform/objects/Scene.h"

namespace wf {

bool NavMesh::exists() {
    NavigationSystem* s = NavigationSystem::current();
    return s && s->hasMesh();
}

bool NavMesh::samplePosition(Vec3 point, float maxDistance, NavMeshHit* hit, int areaMask) {
    NavMeshHit h;
    NavigationSystem* s = NavigationSystem::current();
    bool found = s && s->samplePosition(point, maxDistance, areaMask, h);
    // Written on failure too, so the caller sees a default result with hit false unless the system
    // filled it, not leftovers from an earlier query. The pointer may be null.
    if (hit) *hit = h;
    return found;
}

bool NavMesh::findClosestEdge(Vec3 point, NavMeshHit* hit, int areaMask) {
    NavMeshHit h;
    NavigationSystem* s = NavigationSystem::current();
    bool found = s && s->findClosestEdge(point, areaMask, h);
    if (hit) *hit = h;
    return found;
}

std::optional<float> NavMesh::terrainHeight(Vec3 point) {
    Engine* e = Engine::currentOrNull();
    if (!e) return std::nullopt;
    // The first enabled terrain that gives a height wins; a terrain that does not cover the point
    // passes the question on to the next, and at last to the mesh.
    for (Terrain* t : e->scene().findObjectsOfType<Terrain>())
        if (t->enabled())
            if (auto h = t->sampleHeight(point)) return h;
    NavigationSystem* s = NavigationSystem::current();
    return s ? s->meshHeight(point) : std::nullopt;
}

void NavMesh::rebuild() {
    if (NavigationSystem* s = NavigationSystem::current()) s->rebuild(Engine::current().scene());
}

}  // namespace wf
