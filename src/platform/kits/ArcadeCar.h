#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"

namespace wf {

class GameObject;
class Rigidbody;
template <class T>
class TypeBuilder;

// An arcade car: each fixed step it sets its rigid body's velocity from throttle and steering,
// with grip that kills sideways sliding. It is steered by the virtual axes and by the on-screen
// driving controls, added together; the controls' buttons bind the operations "setThrottle" and
// "setSteer" with their value as argument. Its driving-control canvas is shown while the car is
// enabled. Needs a Rigidbody (added if missing) and a collider on the same object; it keeps the
// body upright and takes the friction off its solid volumes (the grip is its own).
class ArcadeCar : public Component {
public:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    // The on-screen controls: throttle -1 (reverse) .. 1, steer -1 (left) .. 1; held until
    // changed. Call from any hook.
    void setDriveInput(float throttle, float steer);
    void setThrottle(float throttle);
    void setSteer(float steer);
    // Forward speed in m/s (negative when reversing), as of the last fixed step.
    float speed() const { return speed_; }

    static void describe(TypeBuilder<ArcadeCar>& t);

    float maxSpeed = 20;          // m/s at full throttle
    float reverseSpeed = 6;       // m/s at full reverse
    float acceleration = 8;       // m/s²
    float braking = 18;           // m/s² when the throttle opposes the motion
    float coastDeceleration = 3;  // m/s² with no throttle
    float turnSpeed = 90;         // degrees per second at full steer and speed
    float grip = 6;               // share of sideways speed removed per second
    bool useInputAxes = true;
    std::string throttleAxis = "Vertical";
    std::string steerAxis = "Horizontal";
    Ref<GameObject> controlCanvas;  // the driving-control canvas

private:
    Rigidbody* body_ = nullptr;
    float throttle_ = 0;
    float steer_ = 0;
    float speed_ = 0;
};

}  // namespace wf
