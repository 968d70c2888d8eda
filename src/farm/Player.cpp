/*
 * Turns the walker's trigger contacts into rewards, a purchase, a fight or the change to driving.
 * Contacts are sorted by the other object's tag and, for "Particle", also by the mission number in
 * StaticVariables::LevelCounter. The results leave through the coin counter, stored preferences,
 * scene objects shown or hidden, and operations scheduled by name with invoke. The references
 * these paths use are looked up in start, and PlayerCar shares the same instance, counter and
 * walker; its carExit is the way back from toCar.
 */
#include "farm/Player.h"

#include "core/CountryTable.h"
#include "core/StaticVariables.h"
#include "farm/MainScript.h"
#include "farm/PlayerCar.h"
#include "frontend/AudioScript.h"
#include "frontend/Counter.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/ArcadeCar.h"
#include "platform/kits/CarFollowCamera.h"
#include "platform/kits/FollowCamera.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/physics/Collider.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"

wf::Ref<Player> Player::instance;

namespace {

// Enables or disables the images of children first..last of a named object.
void setChildImages(wf::Scene& scene, const char* holder, int first, int last, bool enabled) {
    wf::GameObject* o = scene.find(holder);
    if (!o) {
        wf::Log::warning(std::string("Player: no ") + holder + " in the scene");
        return;
    }
    // Both ends of the range count, so 0 to 3 covers four children. A missing child, or one
    // without an Image, is skipped.
    for (int i = first; i <= last; ++i) {
        wf::Transform* c = o->transform().child(i);
        if (!c) continue;
        if (auto* image = c->gameObject().getComponent<wf::Image>()) image->setEnabled(enabled);
    }
}

}  // namespace

void Player::describe(wf::TypeBuilder<Player>& t) {
    t.field("_counter", &Player::_counter)
        .field("countryname", &Player::countryname)
        .op("CarMode", &Player::CarMode)
        .op("CarMode1", &Player::CarMode1)
        .op("Success", &Player::Success);
}

// Publishes this object as instance, through which PlayerCar reaches the counter, the click sound
// and the walker.
void Player::start() {
    instance = this;
    wf::Scene& scene = gameObject().scene();
    player = scene.findWithTag("Player");
    if (wf::GameObject* cam = scene.find("Main Camera")) {
        _mainscript = cam->getComponent<MainScript>();
        mAudioScript = cam->getComponent<AudioScript>();
    }
    if (!_mainscript) wf::Log::warning("Player: no MainScript on Main Camera");
    if (mAudioScript) mAudioScript->playMusic(-1);
}

void Player::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void Player::onTriggerEnter(wf::Collider& other) {
    wf::GameObject& o = other.gameObject();
    // A target hidden by an earlier contact of this step has been taken already: a second
    // volume touching it in the same step must not pay or schedule anything again.
    if (!o.activeInHierarchy()) return;
    // Read once, so the "Particle" branches below exclude one another: mission 1 pays a reward, 2
    // goes to the dealer, 3 and up meet a cat. Below 1 such a target does nothing.
    int mission = StaticVariables::LevelCounter;

    if (o.compareTag("Particle") && mission == 1) {
        click();
        o.setActive(false);
        if (_counter) _counter->Count(kMissionOneReward);
        invoke("Success", 5);
    }
    if (o.compareTag("Dollar")) {
        click();
        if (_counter) _counter->Count(kCoinValue);
        o.setActive(false);
    }
    if (o.compareTag("Particle") && mission == 2) payDealer(o);
    if (o.compareTag("Particle") && mission >= 3) meetCat(o);
    if (o.compareTag("car1")) {
        click();
        if (PlayerCar::instance) PlayerCar::instance->iscarEnter = true;
        o.setActive(false);
        // Child 11 of Canvas is the offer that PlayerCar::openCar closes again; both places find
        // it by position, so its index must stay the same.
        if (wf::GameObject* canvas = gameObject().scene().find("Canvas"))
            if (wf::Transform* offer = canvas->transform().child(11))
                offer->gameObject().setActive(true);
    }
}

// With 990 coins stored the call returns before changing anything, so the target stays shown and a
// later contact can try again; with 1000 it goes through. A missing Markers or Level2 only logs a
// warning and the sale continues.
void Player::payDealer(wf::GameObject& target) {
    // The pickup is not handed over below its price: the dealer waits for more coins.
    if (wf::Prefs::getInt("ToatlEarning") < kPickupPrice) {
        wf::Log::info("Player: the pickup costs " + std::to_string(kPickupPrice) + " coins");
        return;
    }
    click();
    target.setActive(false);
    wf::Scene& scene = gameObject().scene();
    if (wf::GameObject* markers = scene.find("Markers")) {
        if (wf::Transform* first = markers->transform().child(0)) first->setParent(nullptr, true);
    } else {
        wf::Log::warning("Player: no Markers in the scene");
    }
    if (wf::GameObject* level2 = scene.find("Level2")) {
        if (wf::Transform* c = level2->transform().child(1)) c->gameObject().setActive(true);
    } else {
        wf::Log::warning("Player: no Level2 in the scene");
    }
    if (_counter) _counter->CountNegative(kPickupPrice);
    // Runs CarMode by its registered name after a delay of 1, so this mission starts driving
    // without the offer that a "car1" contact opens.
    invoke("CarMode", 1);
}

// The country is taken from the name of the target's parent, for example "PakCat", not from the
// target itself. A key that matches no country returns before the target is hidden, so nothing is
// changed.
void Player::meetCat(wf::GameObject& target) {
    wf::Transform* parent = target.transform().parent();
    std::string key = parent ? parent->gameObject().name() : std::string();
    // Only a country's own key may become pending: anything else would leave the fight without
    // an opponent.
    if (!CountryTable::findByOpponentKey(key)) {
        wf::Log::warning("Player: " + target.name() + " is not under a country's cat (" +
                         (key.empty() ? std::string("no parent") : key) + ")");
        return;
    }
    click();
    target.setActive(false);
    if (_mainscript) {
        if (_mainscript->spinthewheel) _mainscript->spinthewheel->setActive(true);
        if (_mainscript->Gameplaybuttons) _mainscript->Gameplaybuttons->setActive(false);
    }
    // The key is stored under its own name, which gives each country a separate entry; countryname
    // keeps just the latest one, and Spin::betdialogue reads it to announce the opponent.
    wf::Prefs::setString(key, key);
    countryname = key;
}

void Player::Success() {
    gameObject().scene().engine().scenes().loadScene("GameOver");
    wf::Prefs::setInt("LevelSuccess", 1);
}

void Player::CarMode() {
    toCar(true);
}

// Keeps the Joystick object active and turns off the images of its first two children, which
// carExit turns on again.
void Player::CarMode1() {
    toCar(false);
}

// Camera, on-screen controls, car input and walker have to change together: skipping a step would
// leave, for example, both camera followers enabled or a car that ignores its pedals.
void Player::toCar(bool hideWholeStick) {
    wf::Scene& scene = gameObject().scene();
    if (wf::GameObject* cam = scene.find("Main Camera")) {
        if (auto* foot = cam->getComponent<wf::FollowCamera>()) foot->setEnabled(false);
        if (auto* car = cam->getComponent<wf::CarFollowCamera>()) {
            car->setEnabled(true);
            car->snap();
        }
    }
    setChildImages(scene, "CarControls", 0, 3, true);
    if (hideWholeStick) {
        if (wf::GameObject* stick = scene.find("Joystick")) stick->setActive(false);
    } else {
        setChildImages(scene, "Joystick", 0, 1, false);
    }
    // The car answers the driving keys and pedals only while someone is in it.
    if (PlayerCar::instance)
        if (auto* drive = PlayerCar::instance->getComponent<wf::ArcadeCar>())
            drive->setEnabled(true);
    // The object is hidden, not destroyed, so instance still serves the car for counting coins and
    // playing clicks.
    gameObject().setActive(false);
    if (player)
        if (wf::Transform* first = player->transform().child(0))
            first->gameObject().setActive(false);
}
