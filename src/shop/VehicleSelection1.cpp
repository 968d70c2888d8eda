/*
 * Runs the garage as a per-frame refresh over stored data. Paging moves selectedVehicle and
 * BikeCount together. Each update() then rereads ownership and coins from Prefs, sets isLocked and
 * the buttons, and lets glide() ease the camera and bars towards the vehicle's row. A purchase
 * goes from BuyButton() through yesButton() to buy(), which writes to Prefs and leaves the next
 * refresh to show the result. NextButton() depends on the isLocked value that refresh left behind.
 */
#include "shop/VehicleSelection1.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/PrefKeys.h"
#include "frontend/AudioScript.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Camera.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

wf::Ref<VehicleSelection1> VehicleSelection1::inst;

namespace {

// Where the camera glides for a vehicle, how fast (times the frame time), and the values its
// rating bars grow to. The sixth vehicle has no row: the camera and the bars stay put.
struct Showcase {
    wf::Vec3 target;
    float rate;
    wf::Vec3 orientation;  // degrees
    // In the order Bar1, bar2, bar3, bar4, bar5, which is how glide() lines up its bars.
    std::array<float, VehicleSelection1::kBars> caps;
    const char* log;  // written every frame while it is on show, or null
};

// Indexed by BikeCount - 1: the second vehicle has BikeCount 2 and uses row 1, so its camera heads
// for (-3.7, 1.2, -13.4) at rate 2. The order must follow the vehicle list.
const std::array<Showcase, 5> kShowcases{{
    {{0, 1.2f, -2}, 1, {2.587f, 0, 0}, {0.3f, 0.1f, 0.6f, 0.6f, 0.6f}, nullptr},
    {{-3.7f, 1.2f, -13.4f}, 2, {0, 180, 0}, {0.4f, 0.3f, 0.5f, 0.5f, 0.5f}, "player1"},
    {{52, 0.9f, 85.3f}, 2, {0, 0, 0}, {0.6f, 0.5f, 0.8f, 0.8f, 0.8f}, "player2"},
    {{30, 0, -6}, 1, {0, 0, 0}, {0.7f, 0.8f, 0.9f, 0.9f, 0.9f}, nullptr},
    {{40, 0, -6}, 1, {0, 0, 0}, {0.7f, 0.8f, 0.9f, 0.9f, 0.9f}, nullptr},
}};

// Not scaled by the frame time: a bar starting empty with a cap of 0.6 needs about 60 frames to
// fill.
constexpr float kBarGrowth = 0.01f;  // fill added to every bar each frame

// Empty (never owned) for an index outside the garage.
std::string_view ownedKey(int vehicle) {
    // The check comes before the cast, because a negative index turned into size_t would become a
    // huge one.
    if (vehicle < 0 || vehicle >= PrefKeys::kVehicleCount) return {};
    return PrefKeys::kVehicleOwned[static_cast<size_t>(vehicle)];
}

// Scene objects that were not assigned are skipped, so callers need no null checks of their own.
void show(const wf::Ref<wf::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// The normalised straight-line blend of two rotations, the short way round.
wf::Quat blend(wf::Quat a, wf::Quat b, float t) {
    // A quaternion and its negative are the same rotation. A negative dot product means the two
    // lie on opposite sides, and blending them as they are would turn the long way, so b is
    // flipped first.
    if (wf::Quat::dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    // Blending by component shortens the result: halfway between two rotations 90 degrees apart
    // its length is about 0.92. Normalising makes it a rotation again.
    return wf::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
        .normalized();
}

}  // namespace

// The quoted names are independent of the C++ members, so renaming a member does not rename its
// registered entry. mAudioScript is not listed, as start() looks it up.
void VehicleSelection1::describe(wf::TypeBuilder<VehicleSelection1>& t) {
    t.field("selectedVehicle", &VehicleSelection1::selectedVehicle)
        .field("BikeCount", &VehicleSelection1::BikeCount)
        .field("isLocked", &VehicleSelection1::isLocked)
        .field("List", &VehicleSelection1::List)
        .field("Car_Specs", &VehicleSelection1::Car_Specs)
        .field("Vehicle2Price", &VehicleSelection1::Vehicle2Price)
        .field("Vehicle3Price", &VehicleSelection1::Vehicle3Price)
        .field("Vehicle4Price", &VehicleSelection1::Vehicle4Price)
        .field("Vehicle5Price", &VehicleSelection1::Vehicle5Price)
        .field("Vehicle6Price", &VehicleSelection1::Vehicle6Price)
        .field("Bar1", &VehicleSelection1::Bar1)
        .field("bar2", &VehicleSelection1::bar2)
        .field("bar3", &VehicleSelection1::bar3)
        .field("bar4", &VehicleSelection1::bar4)
        .field("bar5", &VehicleSelection1::bar5)
        .field("leftButton", &VehicleSelection1::leftButton)
        .field("rightButton", &VehicleSelection1::rightButton)
        .field("buyBtn", &VehicleSelection1::buyBtn)
        .field("selectButton", &VehicleSelection1::selectButton)
        .field("unlockDialog", &VehicleSelection1::unlockDialog)
        .field("insuficientCash", &VehicleSelection1::insuficientCash)
        .field("loadingScreen", &VehicleSelection1::loadingScreen)
        .field("AdPanel", &VehicleSelection1::AdPanel)
        .field("totalEarningTxt", &VehicleSelection1::totalEarningTxt)
        .op("LeftButton", &VehicleSelection1::LeftButton)
        .op("RightButton", &VehicleSelection1::RightButton)
        .op("BuyButton", &VehicleSelection1::BuyButton)
        .op("yesButton", &VehicleSelection1::yesButton)
        .op("noButton", &VehicleSelection1::noButton)
        .op("OKButton", &VehicleSelection1::OKButton)
        .op("NextButton", &VehicleSelection1::NextButton)
        .op("HomeButton", &VehicleSelection1::HomeButton)
        .op("VideoAd", &VehicleSelection1::VideoAd);
}

void VehicleSelection1::start() {
    wf::GameObject* camera = gameObject().scene().find("Main Camera");
    // Stays null when the camera or its script is absent; the garage then works without music or
    // clicks.
    mAudioScript = camera ? camera->getComponent<AudioScript>() : nullptr;
    if (mAudioScript)
        mAudioScript->playMusic(-1);
    else
        wf::Log::warning("VehicleSelection1: no AudioScript on 'Main Camera'");
    show(AdPanel, false);
    show(loadingScreen, false);
    inst = this;
    // This is the first vehicle's only way to be owned, since buy() refuses index 0.
    wf::Prefs::setInt(PrefKeys::kVehicleOwned[0], 1);
    isLocked = false;
}

// The index counts from 0 and the field names from 1, so index 1 costs Vehicle2Price. An index
// outside 1 to 5 gives 0.
int VehicleSelection1::priceOf(int vehicle) const {
    switch (vehicle) {
        case 1:
            return Vehicle2Price;
        case 2:
            return Vehicle3Price;
        case 3:
            return Vehicle4Price;
        case 4:
            return Vehicle5Price;
        case 5:
            return Vehicle6Price;
        default:
            return 0;
    }
}

void VehicleSelection1::update() {
    // With six vehicles last is 5: index 0 hides the left button, 1 to 4 show both, and 5 hides
    // the right one.
    int n = selectedVehicle, last = vehicleCount() - 1;
    if (n != 0 && n != last) {
        show(leftButton, true);
        show(rightButton, true);
    }
    if (n == 0) {
        show(leftButton, false);
        show(rightButton, true);
    }
    if (n == last) {
        show(rightButton, false);
        show(leftButton, true);
    }

    // Starts from unlocked with no buy button. A stored value other than 0 or 1 keeps that state
    // and leaves the select button as it was.
    show(buyBtn, false);
    isLocked = false;
    // Read from the store every frame, so a purchase shows up without buy() having to touch the
    // buttons.
    int owned = wf::Prefs::getInt(ownedKey(selectedVehicle));
    if (owned == 1) {
        show(buyBtn, false);
        show(selectButton, true);
        isLocked = false;
    } else if (owned == 0) {
        show(buyBtn, true);
        show(selectButton, false);
        isLocked = true;
    }

    if (totalEarningTxt)
        totalEarningTxt->text = " " + std::to_string(wf::Prefs::getInt(PrefKeys::kCoins));

    glide();
}

void VehicleSelection1::glide() {
    // Keeps the row lookup within the table: BikeCount 6 has no row and returns here.
    if (BikeCount < 1 || BikeCount > static_cast<int>(kShowcases.size())) return;
    const Showcase& row = kShowcases[static_cast<size_t>(BikeCount - 1)];
    // The share of the remaining distance covered this frame: rate 2 with a 0.02 second frame
    // gives 0.04, so the camera slows as it nears. The clamp makes a very long frame land on the
    // target instead of passing it.
    float t = wf::mathf::clamp01(row.rate * wf::Time::deltaTime());
    if (wf::Camera* camera = wf::Camera::main()) {
        wf::Transform& view = camera->transform();
        wf::Vec3 p = view.position();
        view.setPosition(p + (row.target - p) * t);
        view.setRotation(blend(view.rotation(), wf::Quat::euler(row.orientation), t));
    }
    std::array<wf::Image*, kBars> bars{Bar1.get(), bar2.get(), bar3.get(), bar4.get(), bar5.get()};
    for (size_t i = 0; i < bars.size(); ++i) {
        if (!bars[i]) continue;
        // Grows first, then caps: 0.595 becomes 0.605 and is set back to 0.6. Bars do not restart
        // when the vehicle changes, so one at 0.8 drops at once to a new cap of 0.3, while a lower
        // one climbs on from where it is.
        bars[i]->setFillAmount(bars[i]->fillAmount() + kBarGrowth);
        if (bars[i]->fillAmount() >= row.caps[i]) bars[i]->setFillAmount(row.caps[i]);
    }
    if (row.log) wf::Log::info(row.log);
}

void VehicleSelection1::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

// The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in order.
// Stepping right from index 5 of six gives 6, clamped back to 5.
void VehicleSelection1::page(int step) {
    // Two taps within one frame could otherwise page past an end before the frame hides its
    // button; the vehicle on show always stays one of the list.
    int target = std::clamp(selectedVehicle + step, 0, std::max(vehicleCount() - 1, 0));
    // Both indices must change before showVehicle(), which reads selectedVehicle, and before the
    // next glide(), which reads BikeCount.
    selectedVehicle = target;
    BikeCount = target + 1;
    showVehicle();
    click();
}

void VehicleSelection1::LeftButton() {
    page(-1);
}

void VehicleSelection1::RightButton() {
    page(+1);
}

// Hides every listed vehicle's specs before showing one, so the previous index need not be known.
// Car_Specs may be shorter than List; a vehicle without an entry shows none.
void VehicleSelection1::showVehicle() {
    for (int i = 0; i < vehicleCount() && i < static_cast<int>(Car_Specs.size()); ++i)
        show(Car_Specs[static_cast<size_t>(i)], false);
    if (selectedVehicle >= 0 && selectedVehicle < static_cast<int>(Car_Specs.size()))
        show(Car_Specs[static_cast<size_t>(selectedVehicle)], true);
}

// Only opens the question; no coins move until yesButton().
void VehicleSelection1::BuyButton() {
    click();
    show(unlockDialog, true);
}

void VehicleSelection1::yesButton() {
    click();
    buy();
    show(unlockDialog, false);
}

void VehicleSelection1::buy() {
    // Index 0 is never for sale, and an index outside the list has nothing to sell.
    if (selectedVehicle < 1 || selectedVehicle >= vehicleCount()) return;
    std::string_view key = ownedKey(selectedVehicle);
    if (wf::Prefs::getInt(key) == 1) return;  // already owned: nothing to sell twice
    int price = priceOf(selectedVehicle);
    int balance = wf::Prefs::getInt(PrefKeys::kCoins);
    // A balance equal to the price is enough: 500 coins for a price of 500 leaves 0. When it falls
    // short, neither coins nor ownership change.
    if (balance >= price) {
        wf::Prefs::setInt(PrefKeys::kCoins, balance - price);
        wf::Prefs::setInt(key, 1);
        isLocked = true;  // the next frame's lock refresh shows the select button
    } else {
        show(insuficientCash, true);
    }
}

void VehicleSelection1::noButton() {
    click();
    show(unlockDialog, false);
}

void VehicleSelection1::OKButton() {
    click();
    show(insuficientCash, false);
}

void VehicleSelection1::NextButton() {
    click();
    show(loadingScreen, true);
    // The flag dates from the last update(). Pressed in the same frame as a purchase, this still
    // sees the lock and reopens the dialog, but a second yes ends in buy()'s ownership check and
    // takes no coins.
    if (isLocked) {
        // A locked vehicle cannot be driven away: rather than leave the cover up over a
        // garage that goes nowhere, take it down and offer the vehicle for sale.
        show(loadingScreen, false);
        show(unlockDialog, true);
        return;
    }
    gameObject().scene().engine().scenes().loadScene("MainMenu");
    wf::Prefs::setInt(PrefKeys::kSelectedVehicle, selectedVehicle);
}

void VehicleSelection1::HomeButton() {
    click();
    gameObject().scene().engine().scenes().loadScene("StartScene");
}

void VehicleSelection1::VideoAd() {
    click();
}
