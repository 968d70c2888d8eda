#pragma once
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/time/Routine.h"

namespace wf {

class Image;

// Carries the tweens of its object as routines, so that they run in game time and end with the
// object. Added by Tween on demand; game code uses Tween.
class TweenRunner : public Component {
public:
    static void describe(TypeBuilder<TweenRunner>& t);

    // A new scale tween replaces the one under way.
    RoutineHandle startScale(Vec3 target, float seconds, float delay);
    // A new fade of the same image replaces the one under way.
    RoutineHandle startFade(Image& image, float alpha, float seconds, float delay);

private:
    Routine scaleTo(Vec3 target, float seconds, float delay);
    Routine fadeTo(Ref<Image> image, float alpha, float seconds, float delay);

    struct Fade {
        Image* image;
        RoutineHandle routine;
    };
    RoutineHandle scale_;
    std::vector<Fade> fades_;
};

}  // namespace wf
