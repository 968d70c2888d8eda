/*
 * Polls the animator's layer 0 once per update and plays the source when the state has changed to
 * a listed one.
 */
#include "fight/StrikeSound.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

void StrikeSound::describe(wf::TypeBuilder<StrikeSound>& t) {
    t.field("states", &StrikeSound::states).field("source", &StrikeSound::source);
}

void StrikeSound::awake() {
    anim_ = getComponent<wf::Animator>();
    if (!anim_) wf::Log::warning("StrikeSound on '" + name() + "' has no Animator");
}

void StrikeSound::update() {
    wf::Animator* a = anim_.get();
    if (!a) return;
    wf::AnimatorStateInfo now = a->currentStateInfo(0);
    if (now.fullPathHash == lastState_) return;
    // Remembered for unlisted states too, so strike, idle, strike sounds twice, while a strike
    // that restarts without another state seen between stays silent.
    lastState_ = now.fullPathHash;
    for (const std::string& s : states)
        if (now.isName(s)) {
            if (source) source->play();
            return;
        }
}
