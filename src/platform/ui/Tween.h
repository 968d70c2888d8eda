#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Object.h"
#include "platform/time/Routine.h"

namespace wf {

class GameObject;
class Image;
class TweenRunner;

// Names one tween; cancelling leaves the value where the tween had brought it.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenRunner* runner, RoutineHandle routine);

    bool running() const;
    void cancel();

private:
    Ref<TweenRunner> runner_;
    RoutineHandle routine_;
};

// Changes over game time: a time scale of 0 freezes them, and they end with their object.
// Seconds and delays are game seconds; call from game code while the engine runs. On an
// inactive object the target is set at once (a warning says so).
class Tween {
public:
    // Scales an object's local scale from where it is to `target`, linearly.
    static TweenHandle scale(GameObject& object, Vec3 target, float seconds, float delay = 0);
    // Fades an image's colour alpha to `alpha` after `delay`, linearly.
    static TweenHandle fadeAlpha(Image& image, float alpha, float seconds, float delay = 0);
};

}  // namespace wf
