#include "frontend/FrontendTypes.h"

#include "frontend/AudioScript.h"
#include "frontend/Counter.h"
#include "platform/reflection/TypeRegistry.h"

void registerFrontendTypes() {
    wf::TypeRegistry::global().add<AudioScript>("AudioScript");
    wf::TypeRegistry::global().add<Counter>("Counter");
}
