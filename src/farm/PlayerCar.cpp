/*
 * Handles the car's side of the farm: what it touches, how its offer is settled and how the driver
 * gets out. Paying coins and watching a rewarded video both end in openCar, which swaps the offer
 * for the car keys, while CarMode1 passes the switch to driving on to Player. Coins and click
 * sounds also go through Player::instance and are skipped while it is null. carExit brings back
 * the walking camera, the controls and the character, placed where the car stands.
 */
#include "farm/PlayerCar.h"

#include "ads/AdsInitializer.h"
#include "farm/Player.h"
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
#include "platform/physics/Rigidbody.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"

wf::Ref<PlayerCar> PlayerCar::instance;

namespace {

void setChildImages(wf::Scene& scene, const char* holder, int first, int last, bool enabled) {
    wf::GameObject* o = scene.find(holder);
    if (!o) return;  // the whole stick is hidden while mission 2 drives
    for (int i = first; i <= last; ++i)
        if (wf::Transform* c = o->transform().child(i))
            if (auto* image = c->gameObject().getComponent<wf::Image>()) image->setEnabled(enabled);
}

void clickThroughPlayer() {
    if (Player::instance && Player::instance->mAudioScript)
        Player::instance->mAudioScript->playButtonClickSound();
}

}  // namespace

void PlayerCar::describe(wf::TypeBuilder<PlayerCar>& t) {
    t.field("iscarEnter", &PlayerCar::iscarEnter)
        .op("CarMode1", &PlayerCar::CarMode1)
        .op("spendcoins", &PlayerCar::spendcoins)
        .op("watchad", &PlayerCar::watchad)
        .op("carExit", &PlayerCar::carExit)
        .op("Success", &PlayerCar::Success);
}

void PlayerCar::start() {
    instance = this;
}

void PlayerCar::onTriggerEnter(wf::Collider& other) {
    wf::GameObject& o = other.gameObject();
    // The car's body and its own trigger may both touch the same thing in one step; whatever
    // the first contact took is hidden, and the second pays or schedules nothing.
    if (!o.activeInHierarchy()) return;
    if (o.compareTag("Destination")) {
        o.setActive(false);
        clickThroughPlayer();
        // The target was hidden above, so this is scheduled once per destination; the short delay
        // leaves the scene running before GameOver loads.
        invoke("Success", 1);
    }
    if (o.compareTag("Dollar")) {
        clickThroughPlayer();
        if (Player::instance && Player::instance->_counter)
            Player::instance->_counter->Count(Player::kCoinValue);
        o.setActive(false);
    }
}

// Forwards to the player because toCar, which does the whole switch, lives there.
void PlayerCar::CarMode1() {
    if (Player::instance) Player::instance->CarMode1();
}

// A balance of 99 returns with the offer still open; 100 passes and leaves 0. Checking before the
// write keeps this payment from making the stored total negative.
void PlayerCar::spendcoins() {
    int balance = wf::Prefs::getInt("ToatlEarning");
    if (balance < kOfferPrice) return;
    wf::Prefs::setInt("ToatlEarning", balance - kOfferPrice);
    openCar();
}

// Children 10 and 11 are picked by their position in Canvas, so reordering its children would show
// or close the wrong panel.
void PlayerCar::openCar() {
    if (wf::GameObject* canvas = gameObject().scene().find("Canvas")) {
        if (wf::Transform* keys = canvas->transform().child(10)) keys->gameObject().setActive(true);
        if (wf::Transform* offer = canvas->transform().child(11))
            offer->gameObject().setActive(false);
    }
}

// Without an ads object the call ends here and the offer stays open, so paying with coins is still
// possible.
void PlayerCar::watchad() {
    AdsInitializer* ads = AdsInitializer::instance();
    if (!ads) return;
    // The callback captures a Ref in place of a bare this, which lets it test whether the car
    // still exists.
    wf::Ref<PlayerCar> self(this);
    // The answer may come after the scene is gone: then there is no car to open.
    ads->showRewardedThen([self](bool watched) {
        if (watched && self) self->openCar();
    });
}

// Counterpart of Player::toCar: each switch made there for CarMode1 is set back here, so a change
// to one usually needs the matching change in the other.
void PlayerCar::carExit() {
    wf::Scene& scene = gameObject().scene();
    if (wf::GameObject* cam = scene.find("Main Camera")) {
        if (auto* foot = cam->getComponent<wf::FollowCamera>()) foot->setEnabled(true);
        if (auto* car = cam->getComponent<wf::CarFollowCamera>()) car->setEnabled(false);
    }
    setChildImages(scene, "CarControls", 0, 3, false);
    setChildImages(scene, "Joystick", 0, 1, true);
    // Parked: the keys walk again instead of driving.
    if (auto* drive = getComponent<wf::ArcadeCar>()) {
        // Input is zeroed before the drive is disabled, so no throttle or steering from this ride
        // is left set for the next one.
        drive->setDriveInput(0, 0);
        drive->setEnabled(false);
    }
    // The body has a velocity of its own, apart from the drive input, and is stopped separately so
    // that the car does not roll on.
    if (auto* body = getComponent<wf::Rigidbody>()) body->setVelocity(wf::Vec3::zero());
    if (!Player::instance || !Player::instance->player) return;
    wf::GameObject& walker = *Player::instance->player;
    walker.setActive(true);
    // The body that getting in hid comes back with the character.
    if (wf::Transform* first = walker.transform().child(0)) first->gameObject().setActive(true);
    walker.transform().setPosition(transform().position());
    // The snap waits until the walker has been moved to the car; done earlier, it would use the
    // spot where driving began.
    if (wf::GameObject* cam = scene.find("Main Camera"))
        if (auto* foot = cam->getComponent<wf::FollowCamera>()) foot->snap();
}

void PlayerCar::Success() {
    gameObject().scene().engine().scenes().loadScene("GameOver");
    wf::Prefs::setInt("LevelSuccess", 1);
}
