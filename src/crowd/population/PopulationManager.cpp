/*
 * Moves the population settings of one scene object into the static fields of CitizenFactory. The
 * awake step adds the FactoryWorld, snaps the worker key points to the terrain, fills the two
 * global_ values and makes a first copy. The step before the first frame hides the markers and
 * copies again, so changes made to the lists in between still reach the factory. The copy reads
 * the radius and height from the global_ values, not from the members, so awake() has to run
 * before it.
 */
#include "crowd/population/PopulationManager.h"

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/FactoryWorld.h"
#include "platform/base/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

void PopulationManager::awake() {
    gameObject().setName("Hamletry");
    // Added only when missing, so an object that already carries a FactoryWorld keeps that one.
    if (!getComponent<FactoryWorld>()) gameObject().addComponent<FactoryWorld>();
    // The engine builds the mesh when the scene becomes active, after this: walkable surfaces
    // in the scene count as a mesh to come.
    bool walkable = wf::NavMesh::exists();
    for (wf::NavMeshSurface* s : gameObject().scene().findObjectsOfType<wf::NavMeshSurface>())
        walkable = walkable || s->walkable;
    // Only a warning: the rest of the setup still runs without a mesh.
    if (!walkable)
        wf::Log::warning(
            "PopulationManager: this scene has no navigation mesh. Add walkable ground "
            "(a NavMeshSurface) before running, so that the characters have somewhere to walk.");
    // Only the height changes, x and z stay. A point with no terrain under it, or already at
    // terrain height, is left alone, and an empty slot is skipped without a message here.
    for (auto& k : KeyPointsWorkers) {
        wf::GameObject* o = k.get();
        if (!o) continue;
        const wf::Vec3 p = o->transform().position();
        if (auto h = wf::NavMesh::terrainHeight(p); h && *h != p.y)
            o->transform().setPosition({p.x, *h, p.z});
    }
    global_influenceRadius = influenceRadius;
    global_heightAnchors = heightAnchors;
    copyDataFromInspectorToCitizenFactory();
}

// Safe to reach after the factory has already asked for the same work, because beforeFirstFrame()
// does it once.
void PopulationManager::start() {
    beforeFirstFrame();
}

void PopulationManager::beforeFirstFrame() {
    if (preparedFirstFrame_) return;
    // Set before the work, so a call that comes back in while it runs returns at once.
    preparedFirstFrame_ = true;
    // The game is always running here: the markers are hidden unless asked to stay.
    if (!visualizeAnchors) {
        auto hide = [](std::vector<wf::Ref<wf::GameObject>>& list, const char* error) {
            for (auto& a : list) {
                wf::GameObject* o = a.get();
                if (!o) {
                    wf::Log::error(error);
                    continue;
                }
                // Only the shape is made invisible. The object stays in the scene, and its
                // position is still there for walkers that take their goal points from the
                // anchors.
                if (auto* s = o->getComponent<wf::Shape>()) s->visible = false;
            }
        };
        hide(anchors,
             "Size is greater than number of Anchors- Press the Add Key button instead. "
             "Alternatively, readjust the size number?");
        hide(KeyPointsWorkers,
             "Size is greater than number of Key workers - Press the Add Key button instead. "
             "Alternatively, readjust the size number?");
    }
    copyDataFromInspectorToCitizenFactory();
}

// Can run repeatedly: the anchors and worker definitions are cleared and rebuilt, so a second copy
// adds no duplicates.
void PopulationManager::copyDataFromInspectorToCitizenFactory() {
    CitizenFactory::quantity_Production = quantity;
    CitizenFactory::anchorRadius_Production = static_cast<float>(global_influenceRadius);
    CitizenFactory::anchorHeight_Production = static_cast<float>(global_heightAnchors);
    CitizenFactory::anchors_Production.clear();
    for (auto& a : anchors) CitizenFactory::anchors_Production.push_back(a);
    // An empty template list leaves the factory's current one in place, unlike the anchors, where
    // an empty list empties the factory's.
    if (!templatesCitizens.empty())
        CitizenFactory::listaTemplates_Adults_Production = templatesCitizens;
    if (!templatesChildren.empty())
        CitizenFactory::listaTemplates_Children_Production = templatesChildren;
    CitizenFactory::listaDefinicaoWorkers.clear();
    for (const Worker& w : workersDB.list) {
        // The values are matched by position, not by name, and the order differs from Worker's:
        // radiusAttraction comes seventh here but fifth there.
        dummy = ClassWorkerProducao{w.type,
                                    w.count,
                                    w.actor,
                                    w.baseAnchor,
                                    w.animationProduction,
                                    w.deliveryLocation,
                                    w.radiusAttraction,
                                    w.freedomDelivery,
                                    w.animationTransaction};
        CitizenFactory::listaDefinicaoWorkers.push_back(dummy);
    }
}

void PopulationManager::describe(wf::TypeBuilder<PopulationManager>& t) {
    t.field("visualizeAnchors", &PopulationManager::visualizeAnchors)
        .field("quantity", &PopulationManager::quantity)
        .field("templatesCitizens", &PopulationManager::templatesCitizens)
        .field("templatesChildren", &PopulationManager::templatesChildren)
        .field("anchors", &PopulationManager::anchors)
        .field("influenceRadius", &PopulationManager::influenceRadius)
        .field("heightAnchors", &PopulationManager::heightAnchors)
        .field("workersDB", &PopulationManager::workersDB)
        .field("KeyPointsWorkers", &PopulationManager::KeyPointsWorkers)
        .op("copyDataFromInspectorToCitizenFactory",
            &PopulationManager::copyDataFromInspectorToCitizenFactory);
}

}  // namespace Crowd
