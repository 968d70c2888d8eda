/*
 * Gives each axis of mood and emotion its own random draw and leaves personality as it was.
 */
#include "crowd/minds/Psychology.h"

#include "platform/base/Random.h"

namespace Crowd {

void Psychology::init_Mood_Emotion() {
    mood.x = wf::Random::value();
    mood.y = wf::Random::value();
    mood.z = wf::Random::value();
    emotion.x = wf::Random::value();
    emotion.y = wf::Random::value();
    emotion.z = wf::Random::value();
}

}  // namespace Crowd
