#include "fight/ControlsLegend.h"

#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

void ControlsLegend::describe(wf::TypeBuilder<ControlsLegend>& t) {
    t.field("seconds", &ControlsLegend::seconds).op("hide", &ControlsLegend::hide);
}

void ControlsLegend::start() {
    invoke("hide", seconds);
}

void ControlsLegend::hide() {
    gameObject().setActive(false);
}
