#include "crowd/population/FactoryWorld.h"

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Global.h"
#include "crowd/population/PopulationManager.h"
#include "crowd/population/XMLLoader.h"
#include "platform/application/Application.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace Crowd {

void FactoryWorld::awake() {
    wf::Application::setRunInBackground(true);
    Global::gameState = Global::GameStateType::GAME_INITIALIZING;
    if (!getComponent<Global>()) gameObject().addComponent<Global>();
}

void FactoryWorld::start() {
    if (auto* manager = getComponent<PopulationManager>()) manager->beforeFirstFrame();
    CitizenFactory* factory = gameObject().addComponent<CitizenFactory>();
    XMLLoader loader;
    const bool read = populationFile ? loader.readFile(*populationFile, populationFile->string())
                                     : loadsPopulationFile && loader.readFile();
    if (read) {
        // The file replaces the scene's configuration: reading it only extends the template and
        // worker lists, which still hold what the manager copied from the scene, so empty them
        // first (else every worker of the scene would be made twice).
        CitizenFactory::listaTemplates_Adults_Production.clear();
        CitizenFactory::listaTemplates_Children_Production.clear();
        CitizenFactory::listaDefinicaoWorkers.clear();
        CitizenFactory::keys_Production.clear();
        loader.loadData();
    }
    if (agentsOverride) CitizenFactory::quantity_Production = *agentsOverride;
    CitizenFactory::qtGajosBeginingPopulation = CitizenFactory::quantity_Production;
    factory->startPopulation();
}

}  // namespace Crowd
