#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

class AudioScript;
class Counter;
class MainScript;

// The walking character of the farm: what its touches do (coins, the mission targets, a
// country's cat, the car) and the switch from walking to driving.
class Player : public wf::Component {
public:
    static constexpr int kMissionOneReward = 1000;
    static constexpr int kPickupPrice = 1000;
    static constexpr int kCoinValue = 10;

    // The current scene's player.
    static wf::Ref<Player> instance;

    wf::Ref<Counter> _counter;
    wf::Ref<MainScript> _mainscript;
    wf::Ref<AudioScript> mAudioScript;
    std::string countryname;         // the last country's cat walked into, e.g. "PakCat"
    wf::Ref<wf::GameObject> player;  // the object tagged "Player"

    void start() override;
    void onTriggerEnter(wf::Collider& other) override;

    // Mission 2 drives off by itself; later missions ask for the car through CarEnter.
    void CarMode();
    void CarMode1();
    void Success();

    static void describe(wf::TypeBuilder<Player>& t);

private:
    void click();
    void meetCat(wf::GameObject& target);
    void payDealer(wf::GameObject& target);
    void toCar(bool hideWholeStick);
};
