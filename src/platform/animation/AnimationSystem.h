#pragma once
#include <vector>

#include "platform/engine/Engine.h"

namespace wf {

class Animator;

// Updates every enabled Animator of the running scenes once per frame, in the order they were
// enabled, after the every-frame hooks and routines (so parameters set there are seen in the
// same frame) and before the late updates (which see the moved bodies).
class AnimationSystem : public EngineSystem {
public:
    void animate(float dt) override;
    void sceneActivated(Scene& scene) override;

    // Animators join when enabled and leave when disabled; safe during animate().
    void add(Animator& animator);
    void remove(Animator& animator);
    size_t animatorCount() const;

private:
    void compact();
    std::vector<Animator*> animators_;
    bool walking_ = false;
    std::size_t holes_ = 0;  // removed entries still in the list as nulls
};

}  // namespace wf
