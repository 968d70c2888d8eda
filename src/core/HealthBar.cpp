#include "core/HealthBar.h"

wf::Image* HealthBar::of(const wf::GameObject& fighter) {
    const wf::Transform* t = &fighter.transform();
    for (int depth = 0; depth < 3 && t; ++depth) t = t->child(0);
    return t ? t->gameObject().getComponent<wf::Image>() : nullptr;
}

void HealthBar::damage(wf::Image& bar, float amount) {
    float left = bar.fillAmount() - amount;  // float on purpose: the balance tables rely on it
    bar.setFillAmount(left);
}
