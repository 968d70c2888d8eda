#pragma once
#include "platform/objects/GameObject.h"

namespace wf {
class Figure;
}

// What the fight asks of a fighter's drawn figure (the Figure on its "Body" child): light up when
// struck, cheer when the other one is down.
class FighterFigure {
public:
    // Null when the fighter has no figure.
    static wf::Figure* of(const wf::GameObject& fighter);
    static void struck(const wf::GameObject& fighter);
    static void cheer(const wf::GameObject& fighter);
};
