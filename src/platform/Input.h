#pragma once

namespace wf {

// Keyboard, virtual axes and buttons, and the scripted input of headless runs.
class Input {
public:
    // Called by the engine once per frame, before the every-frame hooks.
    void beginFrame(double realtime, long long frame);
};

}  // namespace wf
