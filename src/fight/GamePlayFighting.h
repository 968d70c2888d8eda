#pragma once
#include <memory>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/Resources.h"
#include "platform/ui/Text.h"

class AudioScript;

// The fight scene's controller: dresses and places the player's fighter, wakes the pending
// opponent (or the level's own when none is pending), shows coins and bet, and runs the pause,
// settings and exit buttons.
class GamePlayFighting : public wf::Component {
public:
    static constexpr int kSlots = 15;

    std::vector<wf::Ref<wf::GameObject>> countreyroosters;  // opponents by slot, all asleep
    std::vector<wf::Ref<wf::GameObject>> Positions;         // the player's spot against each
    wf::Ref<wf::GameObject> player;                         // found by the "Player" tag
    wf::Ref<wf::GameObject> Player;                         // carries the body the skin goes on
    std::shared_ptr<wf::Material> myMaterial;
    wf::Ref<wf::GameObject> Gameplaybuttons;
    wf::Ref<wf::GameObject> PauseScreen;
    wf::Ref<wf::GameObject> settingsdialogue;
    wf::Ref<wf::GameObject> cap, helmet, helmetwithhairs, shirt, jewellery, redhaar;
    wf::Ref<wf::GameObject> rightchanchan, leftchanchan;
    wf::Ref<wf::GameObject> rightcasualshow, leftcasualshoe;
    wf::Ref<wf::GameObject> rightmughalshoe, leftmughalshoe;
    wf::Ref<wf::Text> earning;
    wf::Ref<wf::Text> betworth;
    wf::Ref<AudioScript> mAudioScript;
    // The row of placement buttons, each named after its country's opponent key.
    wf::Ref<wf::GameObject> rivalButtons;

    void awake() override;
    void start() override;
    void update() override;

    void PauseButton();
    void resume();
    void Settings();
    void SettingsOkButton();
    void QualityLow();
    void QualityMedium();
    void QualityHigh();
    void HomeButton();
    void startmenu();
    void GameOver();

    // The fifteen placement buttons; registered under the Country table's operation names.
    // They wake nobody while an opponent is awake or the fight is paused.
    template <int Slot>
    void placeSlot() {
        placeFromButton(Slot);
    }

    // Wakes the opponent of a slot and puts the player's fighter on that slot's spot.
    void placeAgainst(int slot);

    // The opponent a fight at this level meets when the store names none (fight-only levels,
    // or the roster opened from the menu): the countries in slot order, level 3 the first.
    static int levelOpponentSlot(int levelCounter);

    static void describe(wf::TypeBuilder<GamePlayFighting>& t);

private:
    void skin();
    void nameFighters();
    void dress();
    bool wakePendingOpponents();  // false when no key is pending
    bool opponentAwake() const;
    void placeFromButton(int slot);
    void click();
    void showPanel(const wf::Ref<wf::GameObject>& panel, bool open);
    void setQuality(int level);
};
