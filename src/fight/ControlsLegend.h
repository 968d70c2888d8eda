#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// The short list of keys shown when a fight starts; it leaves by itself after a few seconds of
// play (game time, so a paused fight keeps it up).
class ControlsLegend : public wf::Component {
public:
    float seconds = 6;

    void start() override;
    void hide();

    static void describe(wf::TypeBuilder<ControlsLegend>& t);
};
