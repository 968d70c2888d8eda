#include "frontend/AssetsLoadingScript.h"

#include "platform/base/Log.h"
#include "platform/reflection/TypeRegistry.h"

void AssetsLoadingScript::describe(wf::TypeBuilder<AssetsLoadingScript>& t) {
    t.op("StartDisclaimer", &AssetsLoadingScript::StartDisclaimer);
}

void AssetsLoadingScript::start() {
    wf::Log::info("AssetsLoadingScript_Start");
    startRoutine("Start_Disclaimer");
}

void AssetsLoadingScript::StartDisclaimer() {
    // Again means once more from the pause, not a second bar running beside the first.
    stopAllRoutines();
    cancelInvoke("barset");
    startRoutine("Start_Disclaimer");
}
