#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/TypeRegistry.h"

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
    void watchad() {}
    void carExit();
    void Success();

    static void describe(wf::TypeBuilder<PlayerCar>& t);
};
