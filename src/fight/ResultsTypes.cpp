/*
 * Adds GameOverScript to the global type registry under that same name.
 */
#include "fight/ResultsTypes.h"

#include "fight/GameOverScript.h"
#include "platform/reflection/TypeRegistry.h"

void registerResultsTypes() {
    wf::TypeRegistry::global().add<GameOverScript>("GameOverScript");
}
