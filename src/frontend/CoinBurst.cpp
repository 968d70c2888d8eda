/*
 * Plays one short animation: play() spawns the coins and sets the amount text, update() advances
 * the age, and place() derives every position and alpha from that age. Because place() computes
 * from the start values and not from the last frame, the path does not depend on the frame rate.
 * When progress reaches 1 the whole object is destroyed.
 */
#include "frontend/CoinBurst.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// A coin template may carry a Text or an Image, so both are tried.
void setAlpha(wf::GameObject& o, float a) {
    if (auto* t = o.getComponent<wf::Text>()) t->color.a = a;
    if (auto* i = o.getComponent<wf::Image>()) i->color.a = a;
}

}  // namespace

void CoinBurst::describe(wf::TypeBuilder<CoinBurst>& t) {
    t.field("piece", &CoinBurst::piece)
        .field("pieces", &CoinBurst::pieces)
        .field("distance", &CoinBurst::distance)
        .field("seconds", &CoinBurst::seconds)
        .field("amount", &CoinBurst::amount)
        .field("rise", &CoinBurst::rise)
        .field("gainColor", &CoinBurst::gainColor)
        .field("lossColor", &CoinBurst::lossColor);
}

void CoinBurst::play(long long delta) {
    gain_ = delta >= 0;
    age_ = 0;
    playing_ = true;
    if (amount) {
        // The resting height is taken before the first place(), which measures the rise from it.
        if (auto* r = amount->gameObject().getComponent<wf::RectTransform>())
            amountStart_ = r->anchoredPosition.y;
        // to_string already writes the minus of a loss, so only the plus is added; zero counts as
        // a gain and reads "+0".
        amount->text = (gain_ ? "+" : "") + std::to_string(delta);
        amount->color = gain_ ? gainColor : lossColor;
    }
    if (!piece) {
        wf::Log::warning("CoinBurst on '" + name() + "' has no coin template");
    } else {
        int n = std::clamp(pieces, 0, 32);
        for (int i = 0; i < n; ++i)
            if (wf::GameObject* c = gameObject().scene().instantiate(*piece, &transform()))
                coins_.push_back(wf::Ref<wf::GameObject>(c));
    }
    // Sets the opening pose now, so the coins are not seen at their template position before the
    // first update.
    place();
}

float CoinBurst::progress() const {
    // A duration of zero or less counts as finished, which also avoids the division.
    return seconds > 0 ? std::min(age_ / seconds, 1.0f) : 1.0f;
}

void CoinBurst::place() {
    const float t = progress();
    // Halfway, at t = 0.5, out is 0.75 and fade is also 0.75.
    const float out = 1 - (1 - t) * (1 - t);  // quick start, soft stop
    const float fade = 1 - t * t;
    const size_t n = coins_.size();
    for (size_t i = 0; i < n; ++i) {
        wf::GameObject* c = coins_[i].get();
        if (!c) continue;
        // The quarter step turns the ring slightly: with 8 coins the first sits at 11.25 degrees
        // and the rest follow 45 degrees apart.
        float angle = 2 * wf::kPi * (static_cast<float>(i) + 0.25f) / static_cast<float>(n);
        // A payment lets the ring drop as it opens.
        float drift = gain_ ? 0.0f : -0.6f * distance * t;
        if (auto* r = c->getComponent<wf::RectTransform>())
            r->anchoredPosition = {std::cos(angle) * distance * out,
                                   std::sin(angle) * distance * out + drift};
        setAlpha(*c, fade);
    }
    if (amount) {
        if (auto* r = amount->gameObject().getComponent<wf::RectTransform>())
            r->anchoredPosition.y = amountStart_ + (gain_ ? 1.0f : -1.0f) * rise * out;
        // Stays opaque for the first half, then fades: 0.5 at t = 0.75.
        amount->color.a = std::min(1.0f, 2 * (1 - t));
    }
}

void CoinBurst::update() {
    if (!playing_) return;
    age_ += wf::Time::deltaTime();
    place();
    if (progress() >= 1) {
        playing_ = false;
        gameObject().scene().destroy(gameObject());
    }
}
