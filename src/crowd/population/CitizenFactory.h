#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

class GajoCitizen;
class GajoWorker;

// The process-wide population: every citizen and worker ever made and the anchors they walk
// between. The lists live for the whole process; a removed or destroyed citizen reads as an
// empty slot, and slots are never compacted. Making the population comes with the population
// work; the minds read these lists.
class CitizenFactory : public wf::Component {
public:
    static inline std::vector<wf::Ref<GajoCitizen>> listaGajos;
    static inline std::vector<wf::Ref<GajoWorker>> listaProdutores;
    static inline int qtGajosSinceBeginning = 0;
    static inline std::vector<wf::Ref<wf::GameObject>> anchors_Production;

    // Position in `listaGajos` of the citizen with that id; -1 when absent. Empty slots skipped.
    static int getIndexGajo(const GajoCitizen* g1);
    static int getIndexGajo(int index);

    static void describe(wf::TypeBuilder<CitizenFactory>&) {}
};

}  // namespace Crowd
