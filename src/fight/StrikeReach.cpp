/*
 * Puts its object at one of two local positions on every late update, chosen afresh from the
 * current state and time of the animator looked up in awake. Nothing is remembered between frames,
 * so a strike cut short returns to rest without a reset.
 */
#include "fight/StrikeReach.h"

#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

void StrikeReach::describe(wf::TypeBuilder<StrikeReach>& t) {
    t.field("rest", &StrikeReach::rest)
        .field("reach", &StrikeReach::reach)
        .field("from", &StrikeReach::from)
        .field("to", &StrikeReach::to)
        .field("states", &StrikeReach::states);
}

void StrikeReach::awake() {
    anim_ = gameObject().getComponentInParent<wf::Animator>();
}

bool StrikeReach::stretched() const {
    if (!anim_) return false;
    wf::AnimatorStateInfo s = anim_->currentStateInfo(0);
    // Both ends are inside the window: with 0.2 and 0.7, a time of 0.7 still counts.
    if (s.normalizedTime < from || s.normalizedTime > to) return false;
    for (const std::string& name : states)
        if (s.isName(name)) return true;
    return false;
}

void StrikeReach::lateUpdate() {
    transform().setLocalPosition(stretched() ? reach : rest);
}
