#include "crowd/population/FactoryWorld.h"

#include "crowd/population/CitizenFactory.h"
#include "crowd/population/Global.h"
#include "crowd/population/XMLLoader.h"
#include "platform/application/Application.h"
#include "platform/objects/GameObject.h"

namespace Crowd {

void FactoryWorld::awake() {
    wf::Application::setRunInBackground(true);
    Global::gameState = Global::GameStateType::GAME_INITIALIZING;
    if (!getComponent<Global>()) gameObject().addComponent<Global>();
}

void FactoryWorld::start() {
    CitizenFactory* factory = gameObject().addComponent<CitizenFactory>();
    if (populationFile) {
        XMLLoader loader;
        loader.LoadItems(*populationFile);
    } else if (loadsPopulationFile) {
        XMLLoader loader;
        loader.LoadItems();
    }
    if (agentsOverride) CitizenFactory::quantity_Production = *agentsOverride;
    CitizenFactory::qtGajosBeginingPopulation = CitizenFactory::quantity_Production;
    factory->startPopulation();
}

}  // namespace Crowd
