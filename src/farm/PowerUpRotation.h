#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

class Counter;

// A spinning pick-up worth 20 coins to the player who walks into it.
class PowerUpRotation : public wf::Component {
public:
    static constexpr int kValue = 20;

    wf::Ref<Counter> _count;   // found on "EarningText" when the scene starts
    float rotationSpeed = 99;  // degrees per second about the up axis
    bool reverse = false;

    void start() override;
    void update() override;
    void onTriggerEnter(wf::Collider& other) override;

    void SetRotationSpeed(float speed) { rotationSpeed = speed; }
    void SetReverse(bool value) { reverse = value; }

    static void describe(wf::TypeBuilder<PowerUpRotation>& t);
};
