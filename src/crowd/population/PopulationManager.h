#pragma once
#include <memory>
#include <vector>

#include "crowd/population/ClassWorkerProducao.h"
#include "crowd/population/workersDatabase.h"
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"

namespace Crowd {

// The crowd's configuration on its scene object ("Hamletry"): how many citizens, from which
// templates, around which anchors, and the worker definitions. It hands everything to the
// process-wide factory when created and again before the first frame.
class PopulationManager : public wf::Component {
public:
    bool visualizeAnchors = false;
    int quantity = 50;
    std::vector<std::shared_ptr<wf::Template>> templatesCitizens;
    std::vector<std::shared_ptr<wf::Template>> templatesChildren;
    std::vector<wf::Ref<wf::GameObject>> anchors;
    int influenceRadius = 10;
    int heightAnchors = 1;
    workersDatabase workersDB;
    std::vector<wf::Ref<wf::GameObject>> KeyPointsWorkers;
    static inline int global_influenceRadius = 0;
    static inline int global_heightAnchors = 0;

    // Editor aids only.
    bool addAnchor = false, clearAll = false, addKeys = false, clearKeys = false,
         isAddingWorker = false, isAddingOrigin = false;
    int workersOnStage = 0;
    int seed = 0;
    ClassWorkerProducao dummy;

    void copyDataFromInspectorToCitizenFactory();

    void awake() override;
    void start() override;
    // The manager's work before its first frame, once: its start, or the factory's start when
    // that comes first (the factory is added during the manager's creation, so the engine may
    // start it first; the file and the runner's settings must come after the manager's copy).
    void beforeFirstFrame();

    static void describe(wf::TypeBuilder<PopulationManager>& t);

private:
    bool preparedFirstFrame_ = false;
};

}  // namespace Crowd
