/*
 * Runs the menu scene: start() settles the level and the music, update() refreshes the coins, and
 * the registered operations answer the buttons. The handlers that begin a play set
 * StaticVariables::LevelCounter before they ask for the scene. Progress lives in Prefs with one
 * level key per mode, and islevellocked tells which of the two is in use.
 */
#include "frontend/MainMenu.h"

#include "core/PrefKeys.h"
#include "core/StaticVariables.h"
#include "frontend/AudioScript.h"
#include "frontend/LinkSettings.h"
#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kFirstCareerLevel = 1;
constexpr int kFirstFightOnlyLevel = 3;

// The level a mode continues from; a mode never played starts at its first level.
int levelOf(std::string_view key, int first) {
    // A stored 0 stands for "never played", so the first level is written back: with first = 3, a
    // stored 0 saves and returns 3, while a stored 5 comes back untouched.
    if (wf::Prefs::getInt(key) == 0) wf::Prefs::setInt(key, first);
    return wf::Prefs::getInt(key);
}

// An unset reference is skipped, so a scene may leave out a button or a dialogue.
void show(const wf::Ref<wf::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

// The strings are the registered names and stand apart from the C++ identifiers, so renaming a
// member does not rename its entry. mAudioScript is not among them; start() fills it.
void MainMenu::describe(wf::TypeBuilder<MainMenu>& t) {
    t.field("PlayNextScene", &MainMenu::PlayNextScene)
        .field("PlayNextScene1", &MainMenu::PlayNextScene1)
        .field("MusicOnButton", &MainMenu::MusicOnButton)
        .field("MusicOffButton", &MainMenu::MusicOffButton)
        .field("LoadingImg", &MainMenu::LoadingImg)
        .field("privacydiag", &MainMenu::privacydiag)
        .field("NewGameDialogue", &MainMenu::NewGameDialogue)
        .field("camera", &MainMenu::camera)
        .field("totalEarningTxt", &MainMenu::totalEarningTxt)
        .op("PlayButton", &MainMenu::PlayButton)
        .op("PlayYesButton", &MainMenu::PlayYesButton)
        .op("PlayNoButton", &MainMenu::PlayNoButton)
        .op("LoadGame", &MainMenu::LoadGame)
        .op("playfighting1", &MainMenu::playfighting1)
        .op("shopcharacter", &MainMenu::shopcharacter)
        .op("startScene", &MainMenu::startScene)
        .op("Accept", &MainMenu::Accept)
        .op("Privacy_Policy_Pressed", &MainMenu::Privacy_Policy_Pressed)
        .op("facebook", &MainMenu::facebook)
        .op("RateUsButton", &MainMenu::RateUsButton)
        .op("SponsorApps", &MainMenu::SponsorApps)
        .op("MusicOn", &MainMenu::MusicOn)
        .op("MusicOff", &MainMenu::MusicOff)
        .op("WatchAd", &MainMenu::WatchAd);
}

void MainMenu::start() {
    wf::Time::setTimeScale(1);  // home from a paused screen must not bring the pause along
    // The flag is static and outlives the scene, so it still holds the mode last chosen: true
    // takes the fight-only key, which begins at 3, false the career key, which begins at 1.
    if (StaticVariables::islevellocked)
        StaticVariables::LevelCounter = levelOf(PrefKeys::kFightOnlyLevel, kFirstFightOnlyLevel);
    else
        StaticVariables::LevelCounter = levelOf(PrefKeys::kCareerLevel, kFirstCareerLevel);
    wf::Log::info(std::to_string(StaticVariables::LevelCounter));
    wf::Log::info("aaaaaaa" + std::to_string(wf::Prefs::getInt(PrefKeys::kCareerLevel)));

    // The lookup goes by object name: without an object called "Main Camera" the menu has neither
    // music nor clicks, and a warning is logged.
    if (wf::GameObject* cam = gameObject().scene().find("Main Camera"))
        mAudioScript = cam->getComponent<AudioScript>();
    if (mAudioScript)
        mAudioScript->playMusic(-1);
    else
        wf::Log::warning("MainMenu: no AudioScript on 'Main Camera'");

    wf::Log::info("notificationpush");
    // 0 means the question is still open. Accept() and Privacy_Policy_Pressed() store 1, and
    // PlayYesButton() wipes that again, so the dialogue returns at the first menu start after a
    // new game.
    int accepted = wf::Prefs::getInt(PrefKeys::kFirstTimeShow);
    if (accepted == 0) {
        wf::Log::info(std::to_string(accepted));
        show(privacydiag, true);
    }
}

void MainMenu::update() {
    // Reads the stored coins each frame, so a change made elsewhere shows up without a
    // notification.
    if (totalEarningTxt)
        totalEarningTxt->text = "  " + std::to_string(wf::Prefs::getInt(PrefKeys::kCoins));
}

void MainMenu::click() {
    // Null when start() found no AudioScript; the buttons then work without a sound.
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

// PlayYesButton() and LoadGame() raise LoadingImg only on true, while playfighting1() and
// shopcharacter() ignore the result and show no cover.
bool MainMenu::loadInBackground(const std::string& scene) {
    // A cover over a load that never comes would leave the menu frozen behind it.
    return gameObject().scene().engine().scenes().loadSceneAsync(scene) != nullptr;
}

// Nothing is erased or loaded yet: this selects the career mode and opens the dialogue, and
// PlayYesButton() does the rest.
void MainMenu::PlayButton() {
    click();
    StaticVariables::islevellocked = false;
    show(NewGameDialogue, true);
}

void MainMenu::PlayYesButton(std::string) {
    click();
    wf::Log::info("playyes");
    // Everything kept in Prefs goes, so the coins, the fight-only level and the privacy acceptance
    // are lost along with the career level.
    wf::Prefs::deleteAll();
    StaticVariables::reset();
    // Has to follow the wipe and the reset: the career key now reads 0, so levelOf() stores 1 and
    // returns it. Taken earlier, the counter would hold the old level.
    StaticVariables::LevelCounter = levelOf(PrefKeys::kCareerLevel, kFirstCareerLevel);
    wf::Log::info("afterreset" + std::to_string(StaticVariables::LevelCounter));
    if (loadInBackground(PlayNextScene)) show(LoadingImg, true);
}

void MainMenu::PlayNoButton() {
    click();
    show(NewGameDialogue, false);
}

void MainMenu::LoadGame(std::string) {
    click();
    StaticVariables::islevellocked = false;
    // The menu may have started in the fight-only mode and taken that mode's level: the career
    // continues from its own.
    StaticVariables::LevelCounter = levelOf(PrefKeys::kCareerLevel, kFirstCareerLevel);
    wf::Log::info("loadgame");
    if (loadInBackground(PlayNextScene)) show(LoadingImg, true);
}

void MainMenu::playfighting1(std::string) {
    click();
    // The flag stays set after this scene, so a later menu start takes the fight-only level until,
    // for instance, PlayButton() or LoadGame() clears it.
    StaticVariables::islevellocked = true;
    // The same rule as levelOf(), with a log line on first use: a stored 0 becomes 3, other values
    // are kept.
    if (wf::Prefs::getInt(PrefKeys::kFightOnlyLevel) == 0) {
        wf::Prefs::setInt(PrefKeys::kFightOnlyLevel, kFirstFightOnlyLevel);
        wf::Log::info("start" + std::to_string(kFirstFightOnlyLevel));
    }
    StaticVariables::LevelCounter = wf::Prefs::getInt(PrefKeys::kFightOnlyLevel);
    wf::Log::info("play" + std::to_string(StaticVariables::LevelCounter));
    loadInBackground(PlayNextScene1);
}

// Here the button's argument does name the scene, unlike in PlayYesButton(), LoadGame() and
// playfighting1(), which ignore theirs.
void MainMenu::shopcharacter(std::string scene) {
    click();
    loadInBackground(scene);
}

void MainMenu::startScene() {
    click();
    gameObject().scene().engine().scenes().loadScene("StartScene");
}

void MainMenu::Accept() {
    click();
    show(privacydiag, false);
    // The stored 1 keeps start() from opening the dialogue again.
    wf::Prefs::setInt(PrefKeys::kFirstTimeShow, 1);
}

// Opening the policy counts as accepting it: the dialogue closes and the same 1 is stored as in
// Accept().
void MainMenu::Privacy_Policy_Pressed() {
    click();
    LinkSettings::open(LinkSettings::Page::Privacy);
    show(privacydiag, false);
    wf::Prefs::setInt(PrefKeys::kFirstTimeShow, 1);
}

// Opens the privacy page too, but leaves the dialogue and the stored acceptance alone.
void MainMenu::facebook() {
    click();
    LinkSettings::open(LinkSettings::Page::Privacy);
}

void MainMenu::RateUsButton() {
    click();
    LinkSettings::open(LinkSettings::Page::Store);
}

void MainMenu::SponsorApps() {
    click();
    LinkSettings::open(LinkSettings::Page::Developer);
}

// Works on the camera's listener, not on single sounds. Exactly one of the two buttons is meant to
// show: MusicOnButton while listening is on, MusicOffButton while it is off.
void MainMenu::listen(bool on) {
    wf::AudioListener* listener = camera ? camera->getComponent<wf::AudioListener>() : nullptr;
    if (listener)
        listener->setEnabled(on);
    else
        wf::Log::warning("MainMenu: no audio listener on the camera");
    show(MusicOffButton, !on);
    show(MusicOnButton, on);
}

// Switches the listener off, whatever the name suggests: MusicOnButton gives way to
// MusicOffButton.
void MainMenu::MusicOn() {
    click();
    listen(false);
}

// The reverse of MusicOn(): the listener goes on and MusicOnButton comes back.
void MainMenu::MusicOff() {
    click();
    listen(true);
}

void MainMenu::WatchAd() {
    click();
    wf::Log::info("Rewarded");
}
