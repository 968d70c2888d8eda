#include "frontend/FrontendTypes.h"

#include "frontend/AudioScript.h"
#include "platform/TypeRegistry.h"

void registerFrontendTypes() { wf::TypeRegistry::global().add<AudioScript>("AudioScript"); }
