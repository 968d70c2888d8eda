#pragma once
#include <string>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace wf {

class Animator;

// Tells the Animator on its object how fast the object goes over the ground (units a second,
// climbing and falling left out) through a float parameter, whatever moves it: navigation,
// forces or a script. Walk and run states can then follow the body by that parameter.
//
// Measured in the update, before the animation step, from where the object was at the update
// before; the value settles over `smoothSeconds` so one uneven frame does not flip a state.
class GroundSpeed : public Component {
public:
    static void describe(TypeBuilder<GroundSpeed>& t);

    void awake() override;
    void onEnable() override;
    void update() override;
    // The speed last written to the animator.
    float speed() const { return speed_; }

    std::string parameter = "Speed";
    float smoothSeconds = 0.1f;
    // Faster than this the object was put somewhere, not moved there: that frame counts as still.
    float teleportSpeed = 20;

private:
    Animator* animator_ = nullptr;
    Vec3 last_;
    bool measured_ = false;
    float speed_ = 0;
};

}  // namespace wf
