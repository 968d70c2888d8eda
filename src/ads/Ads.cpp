/*
 * Watches the player's health bar on every physics step and turns an empty bar into either a
 * continue offer or a lost fight. The knock-out schedules one of two delayed calls:
 * specialofferdialogue freezes the game and swaps the controls for the offer panel, while Fail
 * goes to the results scene. From the panel, revive undoes the knock-out and GiveUp takes the
 * loss. The panel, the controls and the time scale change together, so each way out of the offer
 * has to restore the time scale.
 */
#include "ads/Ads.h"

#include <string>

#include "core/HealthBar.h"
#include "core/OpponentKeys.h"
#include "core/PrefKeys.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/SceneManager.h"
#include "platform/objects/Transform.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

bool networkReady() {
    return wf::adsdk::PlacementAdNetwork::instance().isInitialized();
}

void setShown(const wf::Ref<wf::GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

// fixedUpdate hands "specialofferdialogue" and "Fail" to invoke as strings; they must stay the
// same as the names registered here.
void Ads::describe(wf::TypeBuilder<Ads>& t) {
    t.field("gameplaybuttons", &Ads::gameplaybuttons)
        .field("watchaddbutton", &Ads::watchaddbutton)
        .field("specialoffer", &Ads::specialoffer)
        .field("spendmoneybutton", &Ads::spendmoneybutton)
        .op("specialofferdialogue", &Ads::specialofferdialogue)
        .op("Fail", &Ads::Fail)
        .op("WatchVideoAdd", &Ads::WatchVideoAdd)
        .op("SpendMoney", &Ads::SpendMoney)
        .op("GiveUp", &Ads::GiveUp);
}

void Ads::start() {
    m_Anim = getComponent<wf::Animator>();
    if (!m_Anim)
        wf::Log::warning("Ads on '" + name() + "' has no Animator; the knock-out pose is skipped");
}

// The caller passes its own flag, so a missing player bar and a missing opponent bar are each
// reported once, not on every step.
wf::Image* Ads::healthBarOf(wf::GameObject& fighter, bool& warned) const {
    wf::Image* bar = HealthBar::of(fighter);
    if (!bar && !warned) {
        warned = true;
        wf::Log::warning("Ads: '" + fighter.name() + "' has no health bar at child 0/0/0");
    }
    return bar;
}

wf::Image* Ads::playerBar() {
    return healthBarOf(gameObject(), warnedPlayerBar_);
}

wf::Image* Ads::opponentBar() {
    wf::GameObject* enemy = wf::Engine::current().find("EnemyRooster");
    if (!enemy) {
        if (!warnedOpponent_) {
            warnedOpponent_ = true;
            wf::Log::warning("Ads: no active object named EnemyRooster");
        }
        return nullptr;
    }
    return healthBarOf(*enemy, warnedOpponentBar_);
}

void Ads::fixedUpdate() {
    wf::Image* bar = playerBar();
    // A fighter without a bar is never treated as knocked out.
    if (!bar || bar->fillAmount() > 0) return;
    if (wf::Animator* a = m_Anim.get()) {
        for (const char* p : {"Attack", "Attack1", "Attack2", "Attack3", "Attack4", "Ground"})
            a->setBool(p, false);
        a->setBool("Death", true);
    }
    // Takes the Player tag off a knocked-out fighter; revive puts it back.
    gameObject().setTag("Untagged");
    // Every step while knocked out schedules again; the first call to come due decides.
    if (networkReady() || wf::Prefs::getInt(PrefKeys::kCoins) >= kContinuePrice)
        invoke("specialofferdialogue", 3.0f);
    else
        invoke("Fail", 3.0f);
}

void Ads::specialofferdialogue() {
    // Freezes the game while the player decides. revive and GiveUp set the scale back to 1.
    wf::Time::setTimeScale(0);
    if (watchaddbutton) watchaddbutton->setInteractable(networkReady());
    // Shown again when the coins are there: an earlier offer may have hidden it.
    if (spendmoneybutton)
        spendmoneybutton->gameObject().setActive(wf::Prefs::getInt(PrefKeys::kCoins) >=
                                                 kContinuePrice);
    setShown(specialoffer, true);
    setShown(gameplaybuttons, false);
    // Drops the calls queued by the other knocked-out steps; left in place, they could open the
    // offer again or end the fight after a revive.
    cancelInvoke();
}

void Ads::revive() {
    // The bar has to rise above 0 before play resumes, or the next fixedUpdate would schedule the
    // knock-out again. An empty bar comes back at 0.5.
    if (wf::Image* bar = playerBar()) bar->setFillAmount(bar->fillAmount() + 0.5f);
    // A nearly beaten opponent gets a little health too: 0.05 becomes 0.08, while 0.1 or more is
    // left alone.
    if (wf::Image* enemy = opponentBar(); enemy && enemy->fillAmount() < 0.1f)
        enemy->setFillAmount(enemy->fillAmount() + 0.03f);
    gameObject().setTag("Player");
    if (wf::Animator* a = m_Anim.get()) {
        a->setBool("Ground", true);
        a->setBool("Death", false);
    }
    setShown(specialoffer, false);
    setShown(gameplaybuttons, true);
    wf::Time::setTimeScale(1);
}

void Ads::WatchVideoAdd() {
    wf::Log::info("showrewarded");
    revive();
}

void Ads::SpendMoney() {
    int balance = wf::Prefs::getInt(PrefKeys::kCoins);
    // The button is hidden below the price; a call that still gets here must not revive for
    // coins the player does not have.
    if (balance < kContinuePrice) {
        wf::Log::warning("SpendMoney: " + std::to_string(balance) +
                         " coins is not enough to continue");
        return;
    }
    // The price is taken before the revive: 130 coins leave 30, and exactly 100 leave 0.
    wf::Prefs::setInt(PrefKeys::kCoins, balance - kContinuePrice);
    revive();
}

// Without this the open offer (time scale 0, controls hidden) could only be left by paying.
void Ads::GiveUp() {
    setShown(specialoffer, false);
    cancelInvoke();
    // Fail does not touch the time scale, so the freeze set by the offer has to be lifted before
    // it runs.
    wf::Time::setTimeScale(1);
    Fail();
}

// Reached from GiveUp, or by the delayed call when the network is not ready and the coins are
// below the price.
void Ads::Fail() {
    OpponentKeys::clearPendingOpponent();
    wf::Engine::current().scenes().loadScene("GameOver");
    // Written after the request: the change happens after this step, so the results screen
    // reads it.
    wf::Prefs::setInt(PrefKeys::kTimesUp, 2);
}
