#pragma once
#include "platform/base/Math.h"

namespace Crowd {

// Personality, mood and emotion as (pleasure, arousal, dominance).
class Psychology {
public:
    // Mood and emotion start random; the mind copies the genome's personality in.
    Psychology() { init_Mood_Emotion(); }

    wf::Vec3 personality{};
    wf::Vec3 mood{};
    wf::Vec3 emotion{};

    void init_Mood_Emotion();
    void die() {}
};

}  // namespace Crowd
