/*
 * Starts tweens by finding or adding a TweenRunner on the target's object and handing it the work.
 * When no runner can be used, the final value is written straight away and an empty handle comes
 * back, so running() is false from the start. Otherwise the handle pairs the runner with the
 * routine it started.
 */
#include "platform/ui/Tween.h"

#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/TweenRunner.h"

namespace wf {
namespace {

TweenRunner* runnerOn(GameObject& o) {
    // An object already marked for destruction is treated like an inactive one, and no component
    // is added to it.
    if (!o.activeInHierarchy() || o.destroyRequested()) return nullptr;
    if (auto* r = o.getComponent<TweenRunner>()) return r;
    return o.addComponent<TweenRunner>();
}

}  // namespace

TweenHandle::TweenHandle(TweenRunner* runner, RoutineHandle routine)
    : runner_(runner), routine_(std::move(routine)) {}

bool TweenHandle::running() const {
    return runner_ && routine_.running();
}

void TweenHandle::cancel() {
    // The runner can be gone before the handle is, so it is fetched through the Ref and cancelling
    // then does nothing.
    if (TweenRunner* r = runner_.get()) r->stopRoutine(routine_);
}

TweenHandle Tween::scale(GameObject& object, Vec3 target, float seconds, float delay) {
    TweenRunner* r = runnerOn(object);
    if (!r) {
        Log::warning("Tween: '" + object.name() + "' is inactive; scale set at once");
        object.transform().setLocalScale(target);
        return {};
    }
    return TweenHandle(r, r->startScale(target, seconds, delay));
}

TweenHandle Tween::fadeAlpha(Image& image, float alpha, float seconds, float delay) {
    TweenRunner* r = runnerOn(image.gameObject());
    if (!r) {
        Log::warning("Tween: '" + image.name() + "' is inactive; alpha set at once");
        image.color.a = alpha;
        return {};
    }
    return TweenHandle(r, r->startFade(image, alpha, seconds, delay));
}

}  // namespace wf
