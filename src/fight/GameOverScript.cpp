/*
 * Settles the result once when the results scene starts, then serves its buttons. outcome() reads
 * the stored success and times-up keys: a win shows the achievement and reward of the level just
 * won, and only then raises LevelCounter and the progress of the mode that
 * StaticVariables::islevellocked selects. update() keeps the coin text and the ad button current.
 * The buttons that change scene go through leaveTo(), and two of them set islevellocked again so
 * that the next result counts for the fight-only mode.
 */
#include "fight/GameOverScript.h"

#include "core/Coins.h"
#include "core/PrefKeys.h"
#include "core/StaticVariables.h"
#include "fight/AchievementTable.h"
#include "frontend/AudioScript.h"
#include "frontend/Counter.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UIAnimation.h"

wf::Ref<GameOverScript> GameOverScript::instance;

namespace {

constexpr int kLastAdvancedLevel = 17;  // LevelCounter never goes past 18
constexpr int kLevelButtons = 15;       // level-selection buttons of the fight-only mode

std::string yesNo(bool v) {
    return v ? "True" : "False";
}

}  // namespace

void GameOverScript::describe(wf::TypeBuilder<GameOverScript>& t) {
    t.field("_counter", &GameOverScript::_counter)
        .field("LevelSuccess", &GameOverScript::LevelSuccess)
        .field("LevelSuccess1", &GameOverScript::LevelSuccess1)
        .field("LevelFail", &GameOverScript::LevelFail)
        .field("LevelFail1", &GameOverScript::LevelFail1)
        .field("achievement", &GameOverScript::achievement)
        .field("Achievement", &GameOverScript::Achievement)
        .field("achievementstring", &GameOverScript::achievementstring)
        .field("Earning", &GameOverScript::Earning)
        .field("watchad", &GameOverScript::watchad)
        .field("loading", &GameOverScript::loading)
        .field("reward", &GameOverScript::reward)
        .op("Restart", &GameOverScript::Restart)
        .op("Next", &GameOverScript::Next)
        .op("Restart1", &GameOverScript::Restart1)
        .op("NextStartScene", &GameOverScript::NextStartScene)
        .op("HomeButton", &GameOverScript::HomeButton)
        .op("WatchAd", &GameOverScript::WatchAd);
}

void GameOverScript::awake() {
    wf::Log::info(yesNo(StaticVariables::islevellocked));
    instance = this;
}

void GameOverScript::start() {
    outcome();
}

void GameOverScript::outcome() {
    wf::Log::info("gameover");
    // Game time runs at normal speed from here on, whatever scale the previous scene left behind.
    wf::Time::setTimeScale(1);
    wf::GameObject* camera = wf::Engine::current().find("Main Camera");
    mAudioScript = camera ? camera->getComponent<AudioScript>() : nullptr;
    // Audio is optional: without the script the result is still settled, and click() stays silent.
    if (mAudioScript)
        mAudioScript->playMusic(-1);
    else
        wf::Log::warning("GameOverScript: no AudioScript on 'Main Camera'");

    // The key is read but not reset here, so calling outcome() again while it is still 1 would pay
    // and advance a second time.
    if (wf::Prefs::getInt(PrefKeys::kLevelSuccess) == 1) {
        if (mAudioScript && mAudioScript->RoosterCrowClcikSource)
            mAudioScript->RoosterCrowClcikSource->play();
        // Copied before LevelCounter is raised below, so that achievement and reward belong to the
        // level just won and not to the next one.
        int level = StaticVariables::LevelCounter;
        showAchievement(level);

        // From level 3 on the reward is the stored bet plus 500, so a bet of 200 pays 700. Levels
        // below 3 pay a flat 1000 and ignore the bet.
        int paid = level >= 3 ? Coins::saturatingAdd(wf::Prefs::getInt(PrefKeys::kBet), 500) : 1000;
        showReward(paid);
        // showReward() only displays the amount. The payment itself goes through the counter,
        // which is why a missing one is logged as an error.
        if (_counter)
            _counter->Count(paid);
        else
            wf::Log::error("GameOverScript: no counter; the reward of " + std::to_string(paid) +
                           " is not paid");

        if (StaticVariables::LevelCounter <= kLastAdvancedLevel) ++StaticVariables::LevelCounter;

        if (StaticVariables::islevellocked) {
            grow(LevelSuccess1);
            // Each win in the fight-only mode opens one more button until all 15 are open: at 14
            // the last one opens and the mode's level rises with it, at 15 both stay as they are.
            // The mode flag is cleared only together with such an unlock.
            if (wf::Prefs::getInt(PrefKeys::kOpenLevelButtons) < kLevelButtons) {
                wf::Prefs::setInt(PrefKeys::kOpenLevelButtons,
                                  wf::Prefs::getInt(PrefKeys::kOpenLevelButtons) + 1);
                wf::Prefs::setInt(
                    PrefKeys::kFightOnlyLevel,
                    Coins::saturatingAdd(wf::Prefs::getInt(PrefKeys::kFightOnlyLevel), 1));
                StaticVariables::islevellocked = false;
            }
        } else {
            grow(LevelSuccess);
            // Career progress has no limit tied to the buttons, so each win in this mode adds one
            // through saturatingAdd().
            wf::Prefs::setInt(PrefKeys::kCareerLevel,
                              Coins::saturatingAdd(wf::Prefs::getInt(PrefKeys::kCareerLevel), 1));
            wf::Log::info("staticvariables in GameOver is " +
                          std::to_string(StaticVariables::LevelCounter));
            wf::Log::info("Unlockedlevels in GameOver is " +
                          std::to_string(wf::Prefs::getInt(PrefKeys::kCareerLevel)));
        }
    }

    // Read independently of the success key: the mission scene is the only one that resets them.
    int timesUp = wf::Prefs::getInt(PrefKeys::kTimesUp);
    // Both values bring up the same failure panel, and the mode flag picks which of the two it is;
    // with any other value neither is shown.
    if (timesUp == 2 || timesUp == 3) grow(StaticVariables::islevellocked ? LevelFail1 : LevelFail);
}

void GameOverScript::showAchievement(int levelCounter) {
    std::optional<int> entry = AchievementTable::entryFor(levelCounter);
    if (!entry) return;
    // The table and the scene's text list are kept apart, so the index is checked before use.
    // Level 10 asks for entry 11, which needs at least 12 texts; with fewer, the panel stays
    // hidden and a warning is logged.
    if (*entry >= static_cast<int>(achievementstring.size())) {
        wf::Log::warning("GameOverScript: no achievement text " + std::to_string(*entry) +
                         " for level " + std::to_string(levelCounter));
        return;
    }
    if (Achievement) Achievement->text = achievementstring[*entry];
    grow(achievement);
}

void GameOverScript::showReward(int coins) {
    if (!reward) return;
    reward->text = "+" + std::to_string(coins) + " coins";
    wf::GameObject& o = reward->gameObject();
    o.setActive(true);
    // Starts from nothing and pops in as the panel under it reaches its size.
    o.transform().setLocalScale({0, 0, 1});
    wf::Tween::scale(o, wf::Vec3::one(), kPopSeconds, kGrowSeconds);
}

// Unlike showReward(), this sets no starting scale, so a panel grows from the scale it already
// has. One that is not assigned is skipped.
void GameOverScript::grow(const wf::Ref<wf::GameObject>& panel) {
    if (!panel) return;
    panel->setActive(true);
    wf::Tween::scale(*panel, wf::Vec3::one(), kGrowSeconds);
}

void GameOverScript::update() {
    // Read from the store every frame, so the text follows the balance if it changes while the
    // screen is open.
    if (Earning) Earning->text = " " + std::to_string(wf::Prefs::getInt(PrefKeys::kCoins));
    if (!watchad) return;
    // Until the ad network is initialised the button neither pulses nor accepts a press. This is
    // asked every frame because initialisation may finish while the screen is open.
    bool ready = wf::adsdk::PlacementAdNetwork::instance().isInitialized();
    if (auto* pulse = watchad->getComponent<wf::UIAnimation>()) {
        // Starting it again every frame would hold the pulse at its rest size.
        if (ready && !pulse->isPlaying()) pulse->play();
        if (!ready && pulse->isPlaying()) pulse->stop();
    }
    watchad->setInteractable(ready);
}

void GameOverScript::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void GameOverScript::leaveTo(const char* scene) {
    click();
    // A cover over a scene that is not built would hide a screen that is still usable.
    if (wf::Engine::current().scenes().loadScene(scene) && loading) loading->setActive(true);
}

void GameOverScript::Restart() {
    leaveTo("Gameplay");
}
void GameOverScript::Next() {
    leaveTo("Gameplay");
}
// Both lead on in the fight-only mode, even after a win that cleared its flag: the next fight's
// results must advance that mode's levels, not the career's.
void GameOverScript::Restart1() {
    StaticVariables::islevellocked = true;
    leaveTo("Gameplayfighting1");
}
void GameOverScript::NextStartScene() {
    StaticVariables::islevellocked = true;
    leaveTo("Gameplayfighting1");
}
void GameOverScript::HomeButton() {
    leaveTo("MainMenu");
}

void GameOverScript::WatchAd() {
    click();
    wf::Log::info("Rewarded");
}
