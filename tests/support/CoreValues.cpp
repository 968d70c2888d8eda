// The game core's process-wide values, for every ProcessGuard.
#include "core/StaticVariables.h"
#include "support/ProcessGuard.h"

namespace wf::test {
namespace {

// Initialising this constant runs the lambda, which is what names the values; nothing reads the
// constant itself. Only a reference to each variable is kept here, and its value is first read
// when a guard is made, so it does not matter whether these variables are initialised before or
// after this one.
[[maybe_unused]] const bool registered = [] {
    ProcessGuard::watchVariable("StaticVariables::LevelCounter", StaticVariables::LevelCounter);
    ProcessGuard::watchVariable("StaticVariables::islevellocked", StaticVariables::islevellocked);
    ProcessGuard::watchVariable("StaticVariables::selectedRooster",
                                StaticVariables::selectedRooster);
    ProcessGuard::watchVariable("StaticVariables::soldierscount", StaticVariables::soldierscount);
    ProcessGuard::watchVariable("StaticVariables::enemy1attack", StaticVariables::enemy1attack);
    ProcessGuard::watchVariable("StaticVariables::soundsEnabled", StaticVariables::soundsEnabled);
    return true;
}();

}  // namespace
}  // namespace wf::test
