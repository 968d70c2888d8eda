#pragma once
#include "platform/objects/GameObject.h"
#include "platform/ui/Image.h"

// A fighter's health is nothing but the fill of the image three first-children below its root
// (bar holder / bar frame / bar). Everybody who hurts, heals or watches a fighter goes through
// the same image, so there is no second copy of the number to drift.
class HealthBar {
public:
    // The bar image of a fighter, or null when the object has no such child.
    static wf::Image* of(const wf::GameObject& fighter);
    // Takes `amount` off in single precision; the image keeps the fill within 0..1.
    static void damage(wf::Image& bar, float amount);
};
