/*
 * Runs each tween as a coroutine that writes an interpolated value, waits a frame and adds that
 * frame's time until the duration is used up. The start methods first stop the routine that drives
 * the same value, then launch the new one and return its handle. scale_ remembers the single scale
 * routine, while fades_ remembers the running fades by image.
 */
#include "platform/ui/TweenRunner.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace wf {
namespace {

// Sums of frame times fall a hair short of round numbers; do not spend a frame on that.
constexpr float kSlack = 1e-5f;

}  // namespace

void TweenRunner::describe(TypeBuilder<TweenRunner>&) {}

RoutineHandle TweenRunner::startScale(Vec3 target, float seconds, float delay) {
    // Two live routines would write the same scale in turn each frame.
    stopRoutine(scale_);
    scale_ = startRoutine(scaleTo(target, seconds, delay));
    return scale_;
}

RoutineHandle TweenRunner::startFade(Image& image, float alpha, float seconds, float delay) {
    for (Fade& f : fades_)
        if (f.image == &image) stopRoutine(f.routine);
    // Clears out finished fades, so the list does not grow with every fade started.
    std::erase_if(fades_, [](const Fade& f) { return !f.routine.running(); });
    RoutineHandle h = startRoutine(fadeTo(Ref<Image>(&image), alpha, seconds, delay));
    // With no delay and no duration fadeTo never reaches a co_await, so the fade may already be
    // over here.
    if (h.running()) fades_.push_back(Fade{&image, h});
    return h;
}

Routine TweenRunner::scaleTo(Vec3 target, float seconds, float delay) {
    if (delay > 0) co_await waitSeconds(delay);
    // The start value is read after the delay, so changes made while waiting are kept and do not
    // cause a jump.
    Vec3 from = transform().localScale();
    float elapsed = 0;
    // A duration of 0 skips the loop, and with it the division by seconds; the line after the loop
    // sets the exact target.
    while (elapsed + kSlack < seconds) {
        transform().setLocalScale(Vec3::lerp(from, target, elapsed / seconds));
        co_await nextFrame();
        elapsed += Time::deltaTime();
    }
    transform().setLocalScale(target);
}

// The image may sit on another object and vanish while the routine is suspended, so the Ref is
// tested again after each wait before it is used.
Routine TweenRunner::fadeTo(Ref<Image> image, float alpha, float seconds, float delay) {
    if (delay > 0) co_await waitSeconds(delay);
    if (!image) co_return;
    float from = image->color.a;
    float elapsed = 0;
    while (elapsed + kSlack < seconds) {
        if (!image) co_return;
        image->color.a = mathf::lerp(from, alpha, elapsed / seconds);
        co_await nextFrame();
        elapsed += Time::deltaTime();
    }
    if (image) image->color.a = alpha;
}

}  // namespace wf
