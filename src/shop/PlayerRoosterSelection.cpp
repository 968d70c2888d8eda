/*
 * Runs the screen where a fighter is chosen, bought with coins or a video, and dressed with
 * accessories, all shown on one preview model. A tap on a country goes to choose, which either
 * selects an owned fighter or opens an offer; the offer remembers the earlier choice until grant
 * or abandonOffer closes it. Accessory taps go to buyOrWear, which needs no offer. Ownership and
 * coins live in the preferences, while the current choice and the screen's stage live in
 * StaticVariables, from which update picks the buttons that pulse.
 */
#include "shop/PlayerRoosterSelection.h"

#include <array>
#include <string>
#include <utility>

#include "ads/AdsInitializer.h"
#include "core/Coins.h"
#include "core/CountryTable.h"
#include "core/OpponentKeys.h"
#include "core/PrefKeys.h"
#include "core/StaticVariables.h"
#include "frontend/AudioScript.h"
#include "frontend/Counter.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Figure.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

wf::Ref<PlayerRoosterSelection> PlayerRoosterSelection::instance;

namespace {

using Model = wf::Ref<wf::GameObject> PlayerRoosterSelection::*;

// One accessory of the shop: its button operation and ownership key (the same word), its
// price and the preview models it shows. At most one head piece is worn at a time.
struct Accessory {
    std::string_view key;
    int price;
    bool headPiece;
    // Pointers to members, not objects: one constant table serves whichever screen is alive, and
    // `this->*m` finds that screen's own model.
    std::array<Model, 2> models;  // the second is empty for single pieces
};

// The array's size must match the number of rows. describe registers one operation per row, so a
// row left unfilled would be registered under an empty name.
constexpr std::array<Accessory, 9> kAccessories{{
    {PrefKeys::kCap, 500, true, {&PlayerRoosterSelection::cap, nullptr}},
    {PrefKeys::kHelmet, 1000, true, {&PlayerRoosterSelection::helmet, nullptr}},
    {PrefKeys::kHelmetWithHairs, 1500, true, {&PlayerRoosterSelection::helmetwithhairs, nullptr}},
    {PrefKeys::kMughalShoes,
     500,
     false,
     {&PlayerRoosterSelection::leftmughalshoe, &PlayerRoosterSelection::rightmughalshoe}},
    {PrefKeys::kCasualShoes,
     2000,
     false,
     {&PlayerRoosterSelection::rightcasualshow, &PlayerRoosterSelection::leftcasualshoe}},
    {PrefKeys::kRedHaar, 2500, false, {&PlayerRoosterSelection::redhaar, nullptr}},
    {PrefKeys::kJewellery, 3000, false, {&PlayerRoosterSelection::jewellery, nullptr}},
    {PrefKeys::kFootRings,
     3500,
     false,
     {&PlayerRoosterSelection::rightchanchan, &PlayerRoosterSelection::leftchanchan}},
    {PrefKeys::kShirt, 4000, false, {&PlayerRoosterSelection::shirt, nullptr}},
}};

// Must hold the model of every row flagged headPiece; wear hides the others from this list, so a
// missing one would stay on under the next hat.
constexpr std::array<Model, 3> kHeadPieces{&PlayerRoosterSelection::cap,
                                           &PlayerRoosterSelection::helmet,
                                           &PlayerRoosterSelection::helmetwithhairs};

constexpr std::string_view kBalanceKey = PrefKeys::kCoins;
// The preview's idle variations; while one plays the random pick is put down again.
constexpr std::array<const char*, 6> kVariationStates{"jump",    "walk", "run",
                                                      "crowing", "eat",  "startfly"};

// An empty reference is skipped, so callers can pass scene fields that were left unassigned.
void show(const wf::Ref<wf::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// Operations are registered without arguments, so the country's number is baked into the function
// as a template argument. The sequence starts at 0 and the countries at 1, hence the + 1. The
// lookup is dereferenced unchecked: each number from 1 to kCount needs a row in the table.
template <int... Numbers>
void describeCountries(wf::TypeBuilder<PlayerRoosterSelection>& t,
                       std::integer_sequence<int, Numbers...>) {
    (t.op(std::string(CountryTable::findByNumber(Numbers + 1)->rosterOperation),
          &PlayerRoosterSelection::chooseNumber<Numbers + 1>),
     ...);
}

// The row number is baked in the same way, which ties a button's operation name to the table row
// with that key.
template <int... Rows>
void describeAccessories(wf::TypeBuilder<PlayerRoosterSelection>& t,
                         std::integer_sequence<int, Rows...>) {
    (t.op(std::string(kAccessories[Rows].key), &PlayerRoosterSelection::accessoryRow<Rows>), ...);
}

}  // namespace

void PlayerRoosterSelection::describe(wf::TypeBuilder<PlayerRoosterSelection>& t) {
    t.field("totalEarningTxt", &PlayerRoosterSelection::totalEarningTxt)
        .field("TexturePrice", &PlayerRoosterSelection::TexturePrice)
        .field("TexturePricee", &PlayerRoosterSelection::TexturePricee)
        .field("selectedRooster", &PlayerRoosterSelection::selectedRooster)
        .field("Player", &PlayerRoosterSelection::Player)
        .field("myMaterial", &PlayerRoosterSelection::myMaterial)
        .field("anim", &PlayerRoosterSelection::anim)
        .field("buydialogue", &PlayerRoosterSelection::buydialogue)
        .field("insufffdialogue", &PlayerRoosterSelection::insufffdialogue)
        .field("loading", &PlayerRoosterSelection::loading)
        .field("shopbutton", &PlayerRoosterSelection::shopbutton)
        .field("playbutton", &PlayerRoosterSelection::playbutton)
        .field("FlagsAnims", &PlayerRoosterSelection::FlagsAnims)
        .field("watchadd", &PlayerRoosterSelection::watchadd)
        .field("_counter", &PlayerRoosterSelection::_counter)
        .field("shopdialogue", &PlayerRoosterSelection::shopdialogue)
        .field("insufficientshopdialogue", &PlayerRoosterSelection::insufficientshopdialogue)
        .field("cap", &PlayerRoosterSelection::cap)
        .field("helmet", &PlayerRoosterSelection::helmet)
        .field("helmetwithhairs", &PlayerRoosterSelection::helmetwithhairs)
        .field("shirt", &PlayerRoosterSelection::shirt)
        .field("jewellery", &PlayerRoosterSelection::jewellery)
        .field("redhaar", &PlayerRoosterSelection::redhaar)
        .field("rightchanchan", &PlayerRoosterSelection::rightchanchan)
        .field("leftchanchan", &PlayerRoosterSelection::leftchanchan)
        .field("rightcasualshow", &PlayerRoosterSelection::rightcasualshow)
        .field("leftcasualshoe", &PlayerRoosterSelection::leftcasualshoe)
        .field("rightmughalshoe", &PlayerRoosterSelection::rightmughalshoe)
        .field("leftmughalshoe", &PlayerRoosterSelection::leftmughalshoe)
        .op("SelectPlayer", &PlayerRoosterSelection::SelectPlayer)
        .op("HomeButton", &PlayerRoosterSelection::HomeButton)
        .op("BuyCoinsOkButton", &PlayerRoosterSelection::BuyCoinsOkButton)
        .op("WatchAd", &PlayerRoosterSelection::WatchAd)
        .op("InsuffOkButton", &PlayerRoosterSelection::InsuffOkButton)
        .op("Shop", &PlayerRoosterSelection::Shop)
        .op("InsuffShopOk", &PlayerRoosterSelection::InsuffShopOk);
    describeCountries(t, std::make_integer_sequence<int, CountryTable::kCount>{});
    describeAccessories(t, std::make_integer_sequence<int, int(kAccessories.size())>{});
}

// Where the preview wears its skin: a figure's fur, or the colour of a body made of shapes.
std::shared_ptr<wf::Material>* PlayerRoosterSelection::skinSlot() const {
    // Gives the address of the component's material field, so one lookup serves both for reading
    // the skin (awake) and for replacing it (putOnSkin). A figure on the player itself wins over a
    // shape.
    if (!Player) return nullptr;
    if (auto* figure = Player->getComponent<wf::Figure>()) return &figure->material;
    if (auto* body = Player->getComponentInChildren<wf::Shape>(true)) return &body->material;
    return nullptr;
}

void PlayerRoosterSelection::awake() {
    // Must be read before putOnSkin changes the slot: this is the skin the preview returns to when
    // no country is chosen.
    if (auto* slot = skinSlot()) ownSkin_ = *slot;
    // The preview starts bare, whatever is owned, until an accessory's button is tapped.
    for (const Accessory& a : kAccessories)
        for (Model m : a.models)
            if (m) show(this->*m, false);
}

void PlayerRoosterSelection::start() {
    instance = this;
    // soldierscount serves as this screen's stage: 0 for no fighter chosen yet, 1 once one is
    // chosen or on offer, 2 once the shop button was tapped. Being static, it would otherwise keep
    // its value from an earlier visit.
    StaticVariables::soldierscount = 0;
    wf::Log::info("staticvariables in RoosterSelection is " +
                  std::to_string(StaticVariables::LevelCounter));
    wf::Log::info("Unlockedlevels in RoosterSelection is " +
                  std::to_string(wf::Prefs::getInt(PrefKeys::kCareerLevel)));
    wf::Log::info(std::to_string(StaticVariables::selectedRooster));
    // Opened from the menu, no cat waits to be fought: the screen is for buying and dressing,
    // and a fight from here would count as the career's next level without its mission.
    if (playbutton && !OpponentKeys::anyPending()) playbutton->setActive(false);
    wf::GameObject* camera = gameObject().scene().find("Main Camera");
    mAudioScript = camera ? camera->getComponent<AudioScript>() : nullptr;
    if (mAudioScript)
        mAudioScript->playMusic(-1);
    else
        wf::Log::warning("PlayerRoosterSelection: no AudioScript on 'Main Camera'");
}

void PlayerRoosterSelection::update() {
    // Read from the store again each frame, so the text follows a purchase or a running count
    // without being told.
    if (totalEarningTxt)
        totalEarningTxt->text = " " + std::to_string(wf::Prefs::getInt(kBalanceKey));

    if (anim) {
        // choose sets RandomAnims to start a variation. Clearing it as soon as one of these states
        // is seen keeps the animator from picking another one when it ends.
        wf::AnimatorStateInfo state = anim->currentStateInfo(0);
        for (const char* name : kVariationStates)
            if (state.isName(name)) anim->setBool("RandomAnims", false);
    }

    // The video button pulses and takes taps only while the ad network reports that it is
    // initialized.
    if (watchadd) {
        bool ready = wf::adsdk::PlacementAdNetwork::instance().isInitialized();
        runAnimation(&watchadd->gameObject(), ready);
        watchadd->setInteractable(ready);
    }

    // One group pulses at a time to lead the player on: the flags, then the shop button, then the
    // play button. Running all three calls each frame also stops the pulse of the stage just left.
    int stage = StaticVariables::soldierscount;
    for (const auto& flag : FlagsAnims) runAnimation(flag, stage == 0);
    runAnimation(shopbutton, stage == 1);
    runAnimation(playbutton, stage == 2);
}

void PlayerRoosterSelection::runAnimation(const wf::Ref<wf::GameObject>& object, bool run) {
    auto* pulse = object ? object->getComponent<wf::UIAnimation>() : nullptr;
    if (!pulse) return;
    // Starting it again every frame would hold the pulse at its rest size.
    if (run && !pulse->isPlaying()) pulse->play();
    // Stopped only if it is playing, so an idle object isn't stopped again each frame.
    if (!run && pulse->isPlaying()) pulse->stop();
}

void PlayerRoosterSelection::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

int PlayerRoosterSelection::accessoryPrice(std::string_view key) {
    for (const Accessory& a : kAccessories)
        if (a.key == key) return a.price;
    // An unknown key also gives 0, so a caller can't tell it from a free item.
    return 0;
}

// Adds what the counter still has pending to the stored coins, so that price checks see the
// balance as it will stand after the count. With 5000 stored and -3000 pending, 2000 remain, too
// few for an accessory at 2500.
int PlayerRoosterSelection::spendableBalance() const {
    long long pending = _counter ? _counter->pending() : 0;
    return Coins::saturatingAdd(wf::Prefs::getInt(kBalanceKey), pending);
}

// Doesn't check the balance itself: callers compare the price with spendableBalance first.
void PlayerRoosterSelection::pay(int price) {
    if (_counter) {
        _counter->CountNegative(price);
        return;
    }
    // Without its counter the screen still takes the coins of what it gave.
    wf::Log::warning("PlayerRoosterSelection: no counter; " + std::to_string(price) +
                     " coins are taken without the count");
    wf::Prefs::setInt(kBalanceKey, Coins::saturatingAdd(wf::Prefs::getInt(kBalanceKey), -price));
}

void PlayerRoosterSelection::putOnSkin(int number) {
    // A number that belongs to no country keeps this default, which is how abandonOffer restores
    // the preview's own look when nothing was chosen before.
    std::shared_ptr<wf::Material> skin = ownSkin_;
    if (const Country* c = CountryTable::findByNumber(number)) {
        std::string path = "Materials/" + std::string(c->skinMaterial);
        skin = gameObject().scene().engine().resources().load<wf::Material>(path);
        // A skin that fails to load leaves both the preview and myMaterial as they were.
        if (!skin) {
            wf::Log::warning("PlayerRoosterSelection: no skin material " + path);
            return;
        }
        myMaterial = skin;
    }
    auto* slot = skinSlot();
    if (!slot) {
        wf::Log::warning("PlayerRoosterSelection: the preview has no figure or shape to skin");
        return;
    }
    *slot = skin;
}

// Handles a tap on a country. An owned fighter is selected at once, whatever the balance; one not
// owned and not affordable brings up the dialog about missing coins; one not owned but affordable
// goes on offer. A number without a country does nothing.
void PlayerRoosterSelection::choose(int number) {
    const Country* c = CountryTable::findByNumber(number);
    if (!c) return;
    if (mAudioScript) mAudioScript->RoosterCrowOnWin1();
    std::string key(c->ownershipKey);
    int owned = wf::Prefs::getInt(key);

    // Owned fighters take this branch too, so the test for 1 inside tells them from those that are
    // too dear.
    if (spendableBalance() < kFighterPrice || owned != 0) {
        if (owned == 1) {
            // A fighter already owned ends any offer still open.
            offer_.reset();
            StaticVariables::soldierscount = 1;
            StaticVariables::selectedRooster = number;
            putOnSkin(number);
        } else {
            show(insufffdialogue, true);
        }
    } else if (!videoRunning_) {
        // On offer: the preview wears it, but it is neither owned nor chosen until it is paid
        // for. A second offer keeps what was chosen before the first.
        Offer next{c, StaticVariables::selectedRooster, StaticVariables::soldierscount};
        // An open offer has already moved the stage to 1, so a new snapshot would lose the real
        // one. From stage 0, offers for fighter 4 and then 5 must still lead back to stage 0 when
        // abandoned.
        if (offer_) {
            next.previousRooster = offer_->previousRooster;
            next.previousStage = offer_->previousStage;
        }
        offer_ = next;
        StaticVariables::soldierscount = 1;
        show(buydialogue, true);
        putOnSkin(number);
        if (TexturePrice && TexturePricee.size() >= 3)
            TexturePrice->text =
                std::to_string(TexturePricee[static_cast<size_t>(wf::Random::range(0, 3))]);
        else
            wf::Log::warning("PlayerRoosterSelection: the buy dialog has no price line");
    }

    // Reached after a refusal or an offer as well as a selection, so the preview reacts to any tap
    // on a known country.
    int r = wf::Random::range(1, 6);
    wf::Log::info(std::to_string(r));
    if (anim) {
        anim->setTrigger("Anim");
        anim->setBool("RandomAnims", true);
        anim->setInteger("RandomAnimsInt", r);
    }
}

// Records ownership, selects the fighter and closes the offer, but takes no coins, because a
// watched video ends here too. The country is a row of the table rather than part of the offer, so
// the reference outlives the reset.
void PlayerRoosterSelection::grant(const Country& country) {
    wf::Prefs::setInt(std::string(country.ownershipKey), 1);
    StaticVariables::selectedRooster = country.number;
    offer_.reset();
}

// Puts choice, stage and skin back as they were before the first open offer. The reset comes last
// because the lines above it still read the offer.
void PlayerRoosterSelection::abandonOffer() {
    if (!offer_) return;
    StaticVariables::selectedRooster = offer_->previousRooster;
    StaticVariables::soldierscount = offer_->previousStage;
    putOnSkin(offer_->previousRooster);
    offer_.reset();
}

void PlayerRoosterSelection::BuyCoinsOkButton() {
    click();
    show(buydialogue, false);
    if (!offer_) return;  // the offer was settled already (a second tap of the pay button)
    const Country& c = *offer_->country;
    // Ownership may have been recorded since the offer was made; the fighter is then selected
    // without a charge.
    if (wf::Prefs::getInt(std::string(c.ownershipKey)) == 1) {
        grant(c);
    } else if (spendableBalance() < kFighterPrice) {
        // Coins went elsewhere while the dialog was open.
        abandonOffer();
        show(insufffdialogue, true);
    } else {
        // The grant closes the offer before the coins are taken, so a repeated tap stops at the
        // check above and can't charge twice.
        grant(c);
        pay(kFighterPrice);
    }
}

void PlayerRoosterSelection::WatchAd() {
    click();
    show(buydialogue, false);
    wf::Log::info("rewarded");
    if (!offer_ || videoRunning_) return;
    // Set before the video is requested, because without an ads object `ended` runs at once and
    // settleVideo must find the flag to clear. While it is set, choose opens no new offer.
    videoRunning_ = true;
    // The country is kept apart from the offer, which may be gone by the time the video ends.
    const Country* country = offer_->country;
    wf::Ref<PlayerRoosterSelection> self(this);
    auto ended = [self, country](bool watched) {
        // A video watched to the end pays for the fighter even if the screen is gone.
        if (watched) wf::Prefs::setInt(std::string(country->ownershipKey), 1);
        if (self) self->settleVideo(*country, watched);
    };
    // Through the placement network's adapter, which logs the show, takes the banner down
    // while it plays and loads the placements again afterwards.
    if (AdsInitializer* ads = AdsInitializer::instance())
        ads->showRewardedThen(std::move(ended));
    else
        ended(false);
}

void PlayerRoosterSelection::settleVideo(const Country& country, bool watched) {
    // Cleared before the early return; otherwise a video whose offer had vanished would block
    // further offers. Example: during a video for fighter 4 the player picks owned fighter 2.
    // Afterwards 4 is owned as well, but 2 stays selected.
    videoRunning_ = false;
    // Only the offer the video was for is settled: another choice made meanwhile stands.
    if (!offer_ || offer_->country != &country) return;
    if (watched)
        grant(country);
    else
        abandonOffer();
}

void PlayerRoosterSelection::InsuffOkButton() {
    click();
    show(insufffdialogue, false);
}

void PlayerRoosterSelection::SelectPlayer() {
    click();
    if (!OpponentKeys::anyPending()) {
        wf::Log::warning("PlayerRoosterSelection: no cat waits to be fought; the fighter is kept");
        wf::Prefs::setInt(PrefKeys::kPlayerRooster, selectedRooster);
        return;
    }
    wf::Log::info("selectplayer");
    show(loading, true);
    // Stored before the scene change, so that the choice is in the preferences when the next scene
    // starts.
    wf::Prefs::setInt(PrefKeys::kPlayerRooster, selectedRooster);
    gameObject().scene().engine().scenes().loadScene("Gameplayfighting");
}

void PlayerRoosterSelection::HomeButton() {
    click();
    gameObject().scene().engine().scenes().loadSceneAsync("MainMenu");
}

void PlayerRoosterSelection::Shop() {
    click();
    // The stage moves to 2 whether this tap opens or closes the dialog, so the pulse passes from
    // the shop button to the play button.
    StaticVariables::soldierscount = 2;
    show(shopdialogue, !(shopdialogue && shopdialogue->activeSelf()));
}

void PlayerRoosterSelection::InsuffShopOk() {
    click();
    show(insufficientshopdialogue, false);
}

// The row must be a valid index of kAccessories, as the access is unchecked. Unused second entries
// are left out, but a model the scene didn't assign is returned as an empty reference, which show
// skips.
std::vector<wf::Ref<wf::GameObject>> PlayerRoosterSelection::accessoryModels(int row) const {
    std::vector<wf::Ref<wf::GameObject>> out;
    for (Model m : kAccessories[static_cast<size_t>(row)].models)
        if (m) out.push_back(this->*m);
    return out;
}

void PlayerRoosterSelection::wear(int row) {
    const Accessory& a = kAccessories[static_cast<size_t>(row)];
    // Putting on the helmet hides the cap and the helmet with hairs first. Other accessories hide
    // nothing, so they can be worn together.
    if (a.headPiece)
        for (Model other : kHeadPieces)
            if (other != a.models[0]) show(this->*other, false);
    for (const auto& model : accessoryModels(row)) show(model, true);
}

// Wears an owned accessory for free, or buys it and wears it at once. With 500 coins the cap at
// 500 can be bought, with 499 it can't. Unlike a fighter it is paid for on the first tap, with no
// offer to confirm or abandon.
void PlayerRoosterSelection::buyOrWear(int row) {
    const Accessory& a = kAccessories[static_cast<size_t>(row)];
    click();
    int owned = wf::Prefs::getInt(a.key);
    if (spendableBalance() < a.price || owned != 0) {
        if (owned == 1)
            wear(row);
        else
            show(insufficientshopdialogue, true);
    } else {
        wear(row);
        pay(a.price);
        wf::Prefs::setInt(a.key, 1);
    }
    // Closed after a refusal too, so the dialog about missing coins doesn't share the screen with
    // the shop.
    show(shopdialogue, false);
}
