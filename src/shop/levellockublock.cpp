/*
 * Opens level buttons according to a stored count and starts the fight for the one pressed.
 * start() makes sure the count exists and disables all the buttons; update() rereads it each frame
 * and only enables, so a button opened stays open while the screen lasts. PlayLevel() passes the
 * chosen level to the next scene through StaticVariables.
 */
#include "shop/levellockublock.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "core/StaticVariables.h"
#include "frontend/AudioScript.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"

wf::Ref<levellockublock> levellockublock::instance;

namespace {

constexpr std::string_view kOpenButtonsKey = PrefKeys::kOpenLevelButtons;
constexpr int kLastLevel = 18;  // the last level the results screen can reach

}  // namespace

void levellockublock::describe(wf::TypeBuilder<levellockublock>& t) {
    t.field("buttons", &levellockublock::buttons)
        .field("unlockedlevelnumbers", &levellockublock::unlockedlevelnumbers)
        .field("loading", &levellockublock::loading)
        .op("PlayLevel", &levellockublock::PlayLevel)
        .op("HomeButton", &levellockublock::HomeButton);
}

void levellockublock::start() {
    instance = this;
    wf::Time::setTimeScale(1);  // the farm's pause panel leads here too
    // Only a missing count is set, which opens the first button; earlier progress is kept.
    if (!wf::Prefs::hasKey(kOpenButtonsKey)) wf::Prefs::setInt(kOpenButtonsKey, 1);
    unlockedlevelnumbers = wf::Prefs::getInt(kOpenButtonsKey);
    for (const auto& b : buttons) {
        if (b) b->setInteractable(false);
        StaticVariables::islevellocked = true;
        wf::Log::info(StaticVariables::islevellocked ? "True" : "False");
    }
    wf::GameObject* camera = gameObject().scene().find("Main Camera");
    mAudioScript = camera ? camera->getComponent<AudioScript>() : nullptr;
    if (mAudioScript)
        mAudioScript->playMusic(-1);
    else
        wf::Log::warning("levellockublock: no AudioScript on 'Main Camera'");
}

void levellockublock::update() {
    unlockedlevelnumbers = wf::Prefs::getInt(kOpenButtonsKey);
    // The stored count may exceed the buttons or be negative: 20 with 16 buttons opens 16, and -1
    // opens none.
    int open = std::clamp(unlockedlevelnumbers, 0, static_cast<int>(buttons.size()));
    for (int i = 0; i < open; ++i)
        if (auto& b = buttons[static_cast<size_t>(i)]) b->setInteractable(true);
}

void levellockublock::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void levellockublock::PlayLevel(int level) {
    click();
    // Accepts 3 to 18, which is 16 levels. Level 2 or 19 is logged and leaves the shared state and
    // the scene alone.
    if (level < kFirstLevel || level > kLastLevel) {
        wf::Log::warning("levellockublock: no fight-only level " + std::to_string(level));
        return;
    }
    StaticVariables::islevellocked = true;
    // Static, so it outlives this screen; set before the load is requested.
    StaticVariables::LevelCounter = level;
    if (loading) loading->setActive(true);
    gameObject().scene().engine().scenes().loadScene("Gameplayfighting1");
}

void levellockublock::HomeButton() {
    click();
    if (loading) loading->setActive(true);
    gameObject().scene().engine().scenes().loadScene("MainMenu");
}
