#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/objects/Scene.h"

namespace wf {

void AnimationSystem::animate(float dt) {
    walking_ = true;
    // Animators enabled during the walk wait for the next frame.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]; a && !a->destroyRequested()) a->update(dt);
    walking_ = false;
    if (holes_) compact();
}

void AnimationSystem::sceneActivated(Scene& scene) {
    // Animators enabled before this system was installed join now.
    auto join = [this](Scene& s) {
        // The system_ test skips animators that have already joined, which matters when the
        // persistent scene is walked again at a later activation.
        for (Animator* a : s.findObjectsOfType<Animator>())
            if (a->isActiveAndEnabled() && !a->system_) add(*a);
    };
    join(scene);
    join(scene.engine().persistentScene());
}

void AnimationSystem::add(Animator& animator) {
    if (animator.system_) return;
    animator.system_ = this;
    animator.systemIndex_ = static_cast<int>(animators_.size());
    animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    if (animator.system_ != this) return;
    animators_[static_cast<size_t>(animator.systemIndex_)] = nullptr;
    animator.system_ = nullptr;
    animator.systemIndex_ = -1;
    // Closing the gaps costs the whole list: once they are many, or after the next walk.
    ++holes_;
    if (!walking_ && holes_ * 2 > animators_.size()) compact();
}

size_t AnimationSystem::animatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::compact() {
    size_t out = 0;
    for (Animator* a : animators_)
        if (a) {
            a->systemIndex_ = static_cast<int>(out);
            animators_[out++] = a;
        }
    animators_.resize(out);
    holes_ = 0;
}

}  // namespace wf
