#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// Ties the garage's controller ("VehicleSelection1" on the same object) to the object's
// visibility: it runs exactly while the object is shown.
class OnOff : public wf::Component {
public:
    void onEnable() override;
    void onDisable() override;

    static void describe(wf::TypeBuilder<OnOff>&) {}

private:
    void switchGarage(bool on);
};
