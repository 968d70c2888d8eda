#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// The farm's car: what it drives into (the destination, coins), the car offer's payment and the
// way back to walking.
class PlayerCar : public wf::Component {
public:
    static constexpr int kOfferPrice = 100;

    // The current scene's car.
    static wf::Ref<PlayerCar> instance;

    // True once the player has reached the car's trigger; the advert reward reads it.
    bool iscarEnter = false;

    void start() override;
    void onTriggerEnter(wf::Collider& other) override;

    void CarMode1();
    void spendcoins();
    // The offer's video: a rewarded video watched to the end opens the car as paying does,
    // without taking coins; a skipped or failed one leaves the offer open.
    void watchad();
    void carExit();
    void Success();

    static void describe(wf::TypeBuilder<PlayerCar>& t);

private:
    // Shows the car keys (child 10 of "Canvas") and closes the offer (child 11).
    void openCar();
};
