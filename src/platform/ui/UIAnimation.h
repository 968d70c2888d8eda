#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

// The looping attention animation of a UI element (a gently pulsing button). It runs or stops;
// the window draws the element scaled by currentScale().
class UIAnimation : public Component {
public:
    static void describe(TypeBuilder<UIAnimation>& t);

    void onEnable() override;
    void onDisable() override;

    // Starts the pulse from its rest size. Any time; it shows once the component is enabled.
    void play();
    void stop();
    // Playing, enabled and on an active object.
    bool isPlaying() const { return playing_ && isActiveAndEnabled(); }
    // The scale factor to draw with now: 1 at rest, up to pulseScale at the top of a pulse.
    float currentScale() const;

    bool playAutomatically = true;  // starts each time it is enabled
    float pulseScale = 1.1f;
    float pulseSpeed = 1.0f;  // pulses per second of game time

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace wf
