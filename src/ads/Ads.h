#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace wf {
class Animator;
class Button;
class GameObject;
class Image;
}  // namespace wf

// The continue offer, on the player's fighter in the fight scene. A knocked-out fighter is
// offered a revive for a video or 100 coins; with neither possible the fight is lost.
class Ads : public wf::Component {
public:
    // The fighter's animation component, taken from this object when the scene starts.
    wf::Ref<wf::Animator> m_Anim;
    wf::Ref<wf::GameObject> gameplaybuttons;  // the on-screen fight controls
    wf::Ref<wf::Button> watchaddbutton;       // watch a video to continue
    wf::Ref<wf::GameObject> specialoffer;     // the continue-offer panel
    wf::Ref<wf::Button> spendmoneybutton;     // pay 100 coins to continue

    void start() override;
    void fixedUpdate() override;

    // Delayed calls, 3 seconds after the knock-out.
    void specialofferdialogue();
    void Fail();
    // The offer's buttons: go on for a video or for coins, or take the loss.
    void WatchVideoAdd();
    void SpendMoney();
    void GiveUp();

    static void describe(wf::TypeBuilder<Ads>& t);

    static constexpr int kContinuePrice = 100;

private:
    void revive();
    // The fill image at child 0 of child 0 of child 0 of a fighter; null (and one warning)
    // when the fighter has none.
    wf::Image* healthBarOf(wf::GameObject& fighter, bool& warned) const;
    wf::Image* playerBar();
    wf::Image* opponentBar();

    bool warnedPlayerBar_ = false;
    bool warnedOpponentBar_ = false;
    bool warnedOpponent_ = false;
};
