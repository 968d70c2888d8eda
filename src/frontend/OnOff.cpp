#include "frontend/OnOff.h"

#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"

void OnOff::onEnable() {
    switchGarage(true);
}

void OnOff::onDisable() {
    switchGarage(false);
}

void OnOff::switchGarage(bool on) {
    // Found by its registered name: the garage belongs to the shop, which the menu does not link.
    if (wf::Component* garage = gameObject().getComponent("VehicleSelection1"))
        garage->setEnabled(on);
    else
        wf::Log::warning("OnOff on '" + name() + "' finds no VehicleSelection1 to switch");
}
