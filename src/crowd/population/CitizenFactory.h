#pragma once
#include <memory>
#include <vector>

#include "crowd/minds/DNA.h"
#include "crowd/population/ClassWorkerProducao.h"
#include "crowd/population/Singleton.h"
#include "platform/base/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"
#include "platform/time/Routine.h"

namespace Crowd {

class GajoCitizen;
class GajoWorker;

// The process-wide population: how to make it (copied from the population manager or the
// population file), and every citizen and worker ever made. A removed citizen's slot reads as
// empty; the lists are never emptied by the simulation itself.
class CitizenFactory : public Singleton<CitizenFactory> {
public:
    static constexpr const char* kFullName = "Crowd.CitizenFactory";

    static inline std::vector<wf::Ref<GajoCitizen>> listaGajos;
    static inline std::vector<wf::Ref<GajoWorker>> listaProdutores;
    static inline int qtGajosSinceBeginning = 0;
    static inline int qtGajosBeginingPopulation = 0;
    static inline int quantity_Production = 0;
    static inline float anchorRadius_Production = 0.0f;
    static inline float anchorHeight_Production = 0.0f;
    static inline std::vector<wf::Ref<wf::GameObject>> anchors_Production;
    static inline std::vector<wf::Ref<wf::GameObject>> keys_Production;
    static inline std::vector<std::shared_ptr<wf::Template>> listaTemplates_Adults_Production;
    static inline std::vector<std::shared_ptr<wf::Template>> listaTemplates_Children_Production;
    static inline std::vector<ClassWorkerProducao> listaDefinicaoWorkers;
    static inline int i = 0;

    // Builds the shared behaviour template, before the factory's first frame.
    void start() override;
    // Starts making the population: workers at once, one adult every 0.05 s. (The engine's
    // own start hook is the template build above, so the factory's start is this one.)
    void startPopulation() { begin(); }
    void begin();
    wf::Routine GenerateAdultPopulation();
    void criaGajo_Producao(int i, float radius);
    void GenerateWorkingPopulation();
    // A replacement citizen whose genome is inherited from `dna`; null when there is no
    // template or anchor to make it from.
    static GajoCitizen* createGajo(Genome dna);
    // A free walkable point near `pos`: on the mesh and with fewer than two agents within 2.
    static wf::Vec3 v3GetValidCoordinate(wf::Vec3 pos, float range);

    // Position in `listaGajos` of the citizen with that id; -1 when absent. Empty slots skipped.
    static int getIndexGajo(const GajoCitizen* g1);
    static int getIndexGajo(int index);

    // Forgets every citizen, worker and setting (a fresh process, for runs and tests).
    static void resetAll();

    static void describe(wf::TypeBuilder<CitizenFactory>& t);
};

}  // namespace Crowd
