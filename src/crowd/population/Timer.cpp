/*
 * Coroutines that wait and then call back. They take the callback by value, so it lives in the
 * coroutine across the waits; an empty one is skipped.
 */
#include "crowd/population/Timer.h"

#include "platform/engine/Engine.h"

namespace Crowd {

wf::Routine Timer::Start(float duration, bool repeat, Callback callback) {
    // The wait comes first, so even a repeating timer never calls back immediately.
    do {
        co_await wf::waitSeconds(duration);
        if (callback) callback();
    } while (repeat);
}

wf::Routine Timer::StartRealtime(float time, Callback callback) {
    const double begin = wf::Time::realtimeSinceStartup();
    while (wf::Time::realtimeSinceStartup() - begin < time) co_await wf::nextFrame();
    if (callback) callback();
}

wf::Routine Timer::NextFrame(Callback callback) {
    co_await wf::endOfFrame();
    if (callback) callback();
}

}  // namespace Crowd
