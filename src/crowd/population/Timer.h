#pragma once
#include <functional>

#include "platform/time/Routine.h"

namespace Crowd {

// Timed callbacks as routines for the caller to start on one of its components.
class Timer {
public:
    using Callback = std::function<void()>;
    static wf::Routine Start(float duration, Callback callback) {
        return Start(duration, false, std::move(callback));
    }
    // Waits `duration` seconds of game time, calls back, and again while `repeat`.
    static wf::Routine Start(float duration, bool repeat, Callback callback);
    // Waits `time` seconds of real time (frame by frame), then calls back.
    static wf::Routine StartRealtime(float time, Callback callback);
    // Calls back at the end of the current frame.
    static wf::Routine NextFrame(Callback callback);
};

}  // namespace Crowd
