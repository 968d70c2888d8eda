#include "fight/ControlsLegend.h"

#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

void ControlsLegend::describe(wf::TypeBuilder<ControlsLegend>& t) {
    t.field("seconds", &ControlsLegend::seconds)
        .field("dialogs", &ControlsLegend::dialogs)
        .op("hide", &ControlsLegend::hide);
}

void ControlsLegend::start() {
    invoke("hide", seconds);
    lateUpdate();
}

bool ControlsLegend::dialogOpen() const {
    for (const auto& d : dialogs)
        if (d && d->activeInHierarchy()) return true;
    return false;
}

void ControlsLegend::lateUpdate() {
    // The legend's own panel and its lines; the object itself stays active so that it can come
    // back when the dialog closes.
    bool shown = !dialogOpen();
    if (auto* panel = getComponent<wf::Image>()) panel->setEnabled(shown);
    for (wf::Transform* child : transform().children()) child->gameObject().setActive(shown);
}

void ControlsLegend::hide() {
    gameObject().setActive(false);
}
