/*
 * Looks up the Figure on a fighter's "Body" child for each request; when child or component is
 * missing, the request does nothing.
 */
#include "fight/FighterFigure.h"

#include "platform/animation/Figure.h"

wf::Figure* FighterFigure::of(const wf::GameObject& fighter) {
    wf::Transform* body = fighter.transform().find("Body");
    return body ? body->gameObject().getComponent<wf::Figure>() : nullptr;
}

void FighterFigure::struck(const wf::GameObject& fighter) {
    if (wf::Figure* f = of(fighter)) f->flash();
}

void FighterFigure::cheer(const wf::GameObject& fighter) {
    if (wf::Figure* f = of(fighter)) f->hold("victory");
}
