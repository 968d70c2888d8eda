/*
 * Sets up one fight and then serves its buttons. awake does the setting up: it clears the stored
 * outcome, skins, names and dresses the player's fighter, then wakes the opponents pending in the
 * store or else the level's own. start adds the music and a crow, and update copies coins and bet
 * from the store to the screen. The time scale doubles as the pause flag: an open panel sets it to
 * 0, and the placement buttons refuse to act while it is 0. The three ways out clear the pending
 * opponent, so a later fight does not inherit it.
 */
#include "fight/GamePlayFighting.h"

#include <string>
#include <utility>

#include "core/CountryTable.h"
#include "core/OpponentKeys.h"
#include "core/PrefKeys.h"
#include "core/StaticVariables.h"
#include "fight/FighterName.h"
#include "frontend/AudioScript.h"
#include "platform/animation/Figure.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Shape.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"

namespace {

// Folds over the sequence to register placeSlot<0> up to placeSlot<14>. The slot is a template
// argument because an operation is registered here as a method without arguments. The lookup is
// dereferenced unchecked, so the Country table must have an entry for every slot below kSlots.
template <int... Slots>
void describePlacements(wf::TypeBuilder<GamePlayFighting>& t,
                        std::integer_sequence<int, Slots...>) {
    (t.op(std::string(CountryTable::findBySlot(Slots)->placementOperation),
          &GamePlayFighting::placeSlot<Slots>),
     ...);
}

// Ownership is exactly 1 in the store; with any other value dress() leaves the item as the scene
// has it.
bool owned(std::string_view key) {
    return wf::Prefs::getInt(key) == 1;
}

// A reference that is not set is skipped, so one absent item does not stop the rest of the outfit.
void show(const wf::Ref<wf::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

// Only one head piece is worn at a time: putting one on takes the other two off.
void wearOnHead(const wf::Ref<wf::GameObject>& worn, const wf::Ref<wf::GameObject>& other,
                const wf::Ref<wf::GameObject>& third) {
    show(other, false);
    show(third, false);
    show(worn, true);
}

}  // namespace

void GamePlayFighting::describe(wf::TypeBuilder<GamePlayFighting>& t) {
    t.field("countreyroosters", &GamePlayFighting::countreyroosters)
        .field("Positions", &GamePlayFighting::Positions)
        .field("Player", &GamePlayFighting::Player)
        .field("myMaterial", &GamePlayFighting::myMaterial)
        .field("Gameplaybuttons", &GamePlayFighting::Gameplaybuttons)
        .field("PauseScreen", &GamePlayFighting::PauseScreen)
        .field("settingsdialogue", &GamePlayFighting::settingsdialogue)
        .field("cap", &GamePlayFighting::cap)
        .field("helmet", &GamePlayFighting::helmet)
        .field("helmetwithhairs", &GamePlayFighting::helmetwithhairs)
        .field("shirt", &GamePlayFighting::shirt)
        .field("jewellery", &GamePlayFighting::jewellery)
        .field("redhaar", &GamePlayFighting::redhaar)
        .field("rightchanchan", &GamePlayFighting::rightchanchan)
        .field("leftchanchan", &GamePlayFighting::leftchanchan)
        .field("rightcasualshow", &GamePlayFighting::rightcasualshow)
        .field("leftcasualshoe", &GamePlayFighting::leftcasualshoe)
        .field("rightmughalshoe", &GamePlayFighting::rightmughalshoe)
        .field("leftmughalshoe", &GamePlayFighting::leftmughalshoe)
        .field("earning", &GamePlayFighting::earning)
        .field("betworth", &GamePlayFighting::betworth)
        .field("rivalButtons", &GamePlayFighting::rivalButtons)
        .op("PauseButton", &GamePlayFighting::PauseButton)
        .op("resume", &GamePlayFighting::resume)
        .op("Settings", &GamePlayFighting::Settings)
        .op("SettingsOkButton", &GamePlayFighting::SettingsOkButton)
        .op("QualityLow", &GamePlayFighting::QualityLow)
        .op("QualityMedium", &GamePlayFighting::QualityMedium)
        .op("QualityHigh", &GamePlayFighting::QualityHigh)
        .op("HomeButton", &GamePlayFighting::HomeButton)
        .op("startmenu", &GamePlayFighting::startmenu)
        .op("GameOver", &GamePlayFighting::GameOver);
    describePlacements(t, std::make_integer_sequence<int, kSlots>{});
}

void GamePlayFighting::awake() {
    // Looked up first because nameFighters and placeAgainst both use it. Without it the opponent
    // still wakes, but nobody is moved to the spot.
    player = gameObject().scene().findWithTag("Player");
    if (!player) wf::Log::warning("GamePlayFighting: no object tagged Player in the scene");
    // A fresh fight: an outcome left from an earlier one must not decide or pay for this one's
    // results (the fight-only loop never passes the mission scene, which also clears them).
    wf::Prefs::setInt(PrefKeys::kLevelSuccess, 0);
    wf::Prefs::setInt(PrefKeys::kTimesUp, 0);
    skin();
    nameFighters();
    dress();
    // A pending opponent takes precedence over the level's own. With none pending, a LevelCounter
    // of 5 wakes slot 2. Neither path goes through the guard in placeFromButton.
    if (!wakePendingOpponents()) placeAgainst(levelOpponentSlot(StaticVariables::LevelCounter));
}

// Levels below 3 count as 3, which also keeps the remainder from going negative. With 15 slots,
// level 3 gives slot 0, level 17 gives slot 14, and level 18 starts again at 0.
int GamePlayFighting::levelOpponentSlot(int levelCounter) {
    constexpr int kFirstFightLevel = 3;
    int level = levelCounter < kFirstFightLevel ? kFirstFightLevel : levelCounter;
    return (level - kFirstFightLevel) % kSlots;
}

// The material goes on the body found through Player, not on player, which is the object that gets
// moved. Each early return leaves the body with the look it already had.
void GamePlayFighting::skin() {
    const Country* c = CountryTable::findByNumber(StaticVariables::selectedRooster);
    if (!c) return;  // 0 (or anything unknown) keeps the fighter's own look
    std::string path = "Materials/" + std::string(c->skinMaterial);
    myMaterial = gameObject().scene().engine().resources().load<wf::Material>(path);
    if (!myMaterial) {
        wf::Log::warning("GamePlayFighting: no skin material " + path);
        return;
    }
    // A figure wears the skin as its fur; a plain body shape as its colour.
    if (auto* figure = Player ? Player->getComponent<wf::Figure>() : nullptr) {
        figure->material = myMaterial;
        return;
    }
    wf::Shape* body = Player ? Player->getComponentInChildren<wf::Shape>(true) : nullptr;
    if (!body) {
        wf::Log::warning("GamePlayFighting: the Player body has no shape to skin");
        return;
    }
    body->material = myMaterial;
}

// Every name a player reads in the fight comes from the table's display names: the label over
// each cat, the caption of each bar and the placement buttons.
void GamePlayFighting::nameFighters() {
    const Country* mine = CountryTable::findByNumber(StaticVariables::selectedRooster);
    if (player)
        FighterName::set(*player, "You",
                         mine ? "You (" + std::string(mine->displayName) + ")" : "You");
    for (const Country* c : CountryTable::bySlotOrder()) {
        std::string name(c->displayName);
        auto i = static_cast<size_t>(c->slot);
        // Opponents still asleep are labelled too, so one woken later by a button already carries
        // its name.
        if (i < countreyroosters.size() && countreyroosters[i])
            FighterName::set(*countreyroosters[i], name, name);
        if (!rivalButtons) continue;
        // The button is found by the opponent key but captioned with the display name, so a
        // display name can change without breaking this lookup, while a key cannot.
        if (wf::Transform* b = rivalButtons->transform().find(c->opponentKey))
            if (auto* text = b->gameObject().getComponentInChildren<wf::Text>(true))
                text->text = name;
    }
}

void GamePlayFighting::dress() {
    // In this order, so that of the three head pieces the last owned one in the list wins.
    if (owned(PrefKeys::kCap)) wearOnHead(cap, helmetwithhairs, helmet);
    if (owned(PrefKeys::kJewellery)) show(jewellery, true);
    if (owned(PrefKeys::kRedHaar)) show(redhaar, true);
    if (owned(PrefKeys::kCasualShoes)) {
        show(rightcasualshow, true);
        show(leftcasualshoe, true);
    }
    if (owned(PrefKeys::kMughalShoes)) {
        show(rightmughalshoe, true);
        show(leftmughalshoe, true);
    }
    if (owned(PrefKeys::kShirt)) show(shirt, true);
    if (owned(PrefKeys::kFootRings)) {
        show(rightchanchan, true);
        show(leftchanchan, true);
    }
    // With both cap and helmet owned, the cap went on above and comes off here. If helmetwithhairs
    // is owned as well, the next line replaces the helmet in turn.
    if (owned(PrefKeys::kHelmet)) wearOnHead(helmet, cap, helmetwithhairs);
    if (owned(PrefKeys::kHelmetWithHairs)) wearOnHead(helmetwithhairs, cap, helmet);
}

// A country is pending when the store holds its opponent key as the value under that same key.
// Several can be pending: each is woken, and the player ends on the spot of the last one that has
// a spot, so slots 2 and 5 leave it at 5. The keys stay in the store until one of the exits clears
// them.
bool GamePlayFighting::wakePendingOpponents() {
    bool any = false;
    for (const Country* c : CountryTable::bySlotOrder()) {
        std::string key(c->opponentKey);
        if (wf::Prefs::getString(key) != key) continue;
        placeAgainst(c->slot);
        any = true;
    }
    // True means that a key was pending, even if placeAgainst found no object for it; the level's
    // own opponent is then not used.
    return any;
}

// Asks the objects themselves instead of keeping a flag, so an opponent woken in awake blocks the
// buttons just as one woken by a button does.
bool GamePlayFighting::opponentAwake() const {
    for (const auto& o : countreyroosters)
        if (o && o->activeSelf()) return true;
    return false;
}

void GamePlayFighting::placeFromButton(int slot) {
    // One opponent per fight: a second one cannot join it, nor one be woken while paused.
    if (wf::Time::timeScale() == 0.0f || opponentAwake()) {
        wf::Log::warning("GamePlayFighting: an opponent is already in the fight or it is paused");
        return;
    }
    placeAgainst(slot);
}

// The two halves are independent: without an opponent object the player still moves, and without a
// spot the opponent stays awake while the player keeps its place. The test for a negative slot
// must stay in front of each size check, since the cast turns such a slot into a huge index.
void GamePlayFighting::placeAgainst(int slot) {
    auto i = static_cast<size_t>(slot);
    if (slot < 0 || i >= countreyroosters.size() || !countreyroosters[i]) {
        wf::Log::warning("GamePlayFighting: no opponent in slot " + std::to_string(slot));
    } else {
        countreyroosters[i]->setActive(true);
    }
    if (slot < 0 || i >= Positions.size() || !Positions[i]) {
        wf::Log::warning("GamePlayFighting: no placement spot for slot " + std::to_string(slot));
        return;
    }
    if (!player) return;
    player->transform().setPosition(Positions[i]->transform().position());
    player->transform().setRotation(Positions[i]->transform().rotation());
}

void GamePlayFighting::start() {
    // Without a camera or its AudioScript the reference stays null, and click() is then silent.
    if (wf::GameObject* cam = gameObject().scene().find("Main Camera"))
        mAudioScript = cam->getComponent<AudioScript>();
    if (!mAudioScript) {
        wf::Log::warning("GamePlayFighting: no AudioScript on Main Camera");
        return;
    }
    mAudioScript->playMusic(-1);
    if (mAudioScript->RoosterCrowClcikSource) mAudioScript->RoosterCrowClcikSource->play();
}

void GamePlayFighting::update() {
    // Read from the store on each frame, so a change to coins or bet made elsewhere shows up
    // without any notification.
    if (earning) earning->text = " " + std::to_string(wf::Prefs::getInt(PrefKeys::kCoins));
    if (betworth) betworth->text = " " + std::to_string(wf::Prefs::getInt(PrefKeys::kBet));
}

void GamePlayFighting::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

// The pause and settings panels both freeze the fight while open, in place of the controls.
void GamePlayFighting::showPanel(const wf::Ref<wf::GameObject>& panel, bool open) {
    click();
    // Closing sets the scale to 1 outright and does not restore the earlier one, so a fight paused
    // during slow motion resumes at full speed.
    wf::Time::setTimeScale(open ? 0.0f : 1.0f);
    show(Gameplaybuttons, !open);
    show(panel, open);
}

void GamePlayFighting::PauseButton() {
    wf::Log::info("Pause");
    showPanel(PauseScreen, true);
}

void GamePlayFighting::resume() {
    showPanel(PauseScreen, false);
}

void GamePlayFighting::Settings() {
    showPanel(settingsdialogue, true);
}

void GamePlayFighting::SettingsOkButton() {
    showPanel(settingsdialogue, false);
}

void GamePlayFighting::setQuality(int level) {
    click();
    wf::QualitySettings::setLevel(level);
}

void GamePlayFighting::QualityLow() {
    setQuality(2);
}

void GamePlayFighting::QualityMedium() {
    setQuality(3);
}

void GamePlayFighting::QualityHigh() {
    setQuality(4);
}

void GamePlayFighting::HomeButton() {
    // The time scale is left alone: the mission scene sets it back when it starts.
    click();
    gameObject().scene().engine().scenes().loadScene("Gameplay");
    OpponentKeys::clearPendingOpponent();
}

void GamePlayFighting::startmenu() {
    // With a panel open the scale is 0 and would carry over into the next scene, so time is set
    // running before leaving.
    wf::Time::setTimeScale(1);
    click();
    gameObject().scene().engine().scenes().loadScene("StartScene");
    OpponentKeys::clearPendingOpponent();
}

void GamePlayFighting::GameOver() {
    // With the keys cleared, the next fight falls back to the level's opponent unless a new key is
    // stored before it.
    OpponentKeys::clearPendingOpponent();
    gameObject().scene().engine().scenes().loadScene("GameOver");
    // Being in the store, this value outlives the scene change; awake sets it back to 0 when
    // another fight begins.
    wf::Prefs::setInt(PrefKeys::kTimesUp, 3);
}
