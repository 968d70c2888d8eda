#pragma once
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

// The short list of keys shown when a fight starts; it leaves by itself after a few seconds of
// play (game time, so a paused fight keeps it up). While one of its dialogs (pause, settings,
// the continue offer) is open it steps out of sight, so it never shows through or around them.
class ControlsLegend : public wf::Component {
public:
    float seconds = 6;
    std::vector<wf::Ref<wf::GameObject>> dialogs;

    void start() override;
    void lateUpdate() override;
    void hide();
    // Whether one of the dialogs is on screen.
    bool dialogOpen() const;

    static void describe(wf::TypeBuilder<ControlsLegend>& t);
};
