#include "fight/KnockOutMoment.h"

#include <algorithm>

#include "core/HealthBar.h"
#include "fight/EnemyNewAI.h"
#include "fight/FighterFigure.h"
#include "frontend/AudioScript.h"
#include "platform/animation/Figure.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace {

// The banner lands from this size onto its own over its first moments.
constexpr float kBannerLandScale = 1.8f;
constexpr float kBannerLandSeconds = 0.3f;

}  // namespace

void KnockOutMoment::describe(wf::TypeBuilder<KnockOutMoment>& t) {
    t.field("player", &KnockOutMoment::player)
        .field("banner", &KnockOutMoment::banner)
        .field("caption", &KnockOutMoment::caption)
        .field("winText", &KnockOutMoment::winText)
        .field("loseText", &KnockOutMoment::loseText)
        .field("slowScale", &KnockOutMoment::slowScale)
        .field("slowSeconds", &KnockOutMoment::slowSeconds)
        .field("bannerSeconds", &KnockOutMoment::bannerSeconds);
}

void KnockOutMoment::start() {
    if (player) watch(*player);
}

void KnockOutMoment::watch(wf::GameObject& fighter) {
    for (const Watched& w : watched_)
        if (w.fighter.get() == &fighter) return;
    wf::Image* bar = HealthBar::of(fighter);
    // A fighter that comes in already empty was not knocked out in front of the player.
    watched_.push_back({wf::Ref<wf::GameObject>(&fighter), bar && bar->fillAmount() <= 0});
}

std::vector<wf::GameObject*> KnockOutMoment::standing(const wf::GameObject& except) const {
    std::vector<wf::GameObject*> out;
    for (const Watched& w : watched_)
        if (wf::GameObject* f = w.fighter.get(); f && f != &except && !w.down) out.push_back(f);
    return out;
}

void KnockOutMoment::update() {
    // Opponents woken after the start (the placement buttons) are watched from their first frame.
    for (EnemyNewAI* ai : gameObject().scene().findObjectsOfType<EnemyNewAI>())
        watch(ai->gameObject());
    for (Watched& w : watched_) {
        wf::GameObject* f = w.fighter.get();
        wf::Image* bar = f && f->activeInHierarchy() ? HealthBar::of(*f) : nullptr;
        if (!bar) continue;
        bool down = bar->fillAmount() <= 0;
        if (down == w.down) continue;
        w.down = down;
        if (down)
            knockedOut(*f);
        else
            revived(*f);
    }

    // Real time: the slow motion must not stretch itself.
    since_ += wf::Time::unscaledDeltaTime();
    if (slowing_ && since_ >= slowSeconds) endSlowMotion();
    if (bannerUp_ && banner) {
        if (since_ >= bannerSeconds) {
            banner->setActive(false);
            bannerUp_ = false;
        } else {
            float left = std::max(0.0f, 1.0f - static_cast<float>(since_) / kBannerLandSeconds);
            float s = 1.0f + (kBannerLandScale - 1.0f) * left * left;
            banner->transform().setLocalScale({s, s, 1});
        }
    }
}

void KnockOutMoment::knockedOut(wf::GameObject& loser) {
    since_ = 0;
    // Only a running fight slows down: a paused one, or an open offer, keeps its own scale.
    if (wf::Time::timeScale() == 1.0f) {
        wf::Time::setTimeScale(slowScale);
        slowing_ = true;
    }
    bool playerDown = player && player.get() == &loser;
    if (caption) caption->text = playerDown ? loseText : winText;
    if (banner) {
        banner->setActive(true);
        banner->transform().setLocalScale({kBannerLandScale, kBannerLandScale, 1});
        bannerUp_ = true;
    }
    for (wf::GameObject* winner : standing(loser)) FighterFigure::cheer(*winner);
    // The player's win crows (the scene's sound box sits on this object).
    if (!playerDown)
        if (auto* box = getComponent<AudioScript>(); box && box->RoosterCrowClcikSource)
            box->RoosterCrowOnWin1();
}

void KnockOutMoment::revived(wf::GameObject& fighter) {
    // Back on its feet (the continue offer): the others stop cheering and the fight goes on.
    for (wf::GameObject* other : standing(fighter))
        if (wf::Figure* f = FighterFigure::of(*other); f && f->heldPose() == "victory") f->hold("");
    if (bannerUp_ && banner) banner->setActive(false);
    bannerUp_ = false;
    if (slowing_) endSlowMotion();
}

void KnockOutMoment::endSlowMotion() {
    slowing_ = false;
    // Someone else (a pause, the offer) may have set the scale since; theirs stands.
    if (wf::Time::timeScale() == slowScale) wf::Time::setTimeScale(1);
}

void KnockOutMoment::onDestroy() {
    if (slowing_) endSlowMotion();
}
