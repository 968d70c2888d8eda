/*
 * Writes and reads a fighter's displayed names by finding its child objects by path on every call,
 * passing over whatever is missing.
 */
#include "fight/FighterName.h"

#include "platform/animation/Figure.h"
#include "platform/objects/Shape.h"
#include "platform/ui/Text.h"

void FighterName::set(wf::GameObject& fighter, const std::string& label,
                      const std::string& caption) {
    if (wf::Transform* body = fighter.transform().find("Body")) {
        if (auto* figure = body->gameObject().getComponent<wf::Figure>()) figure->label = label;
        if (auto* shape = body->gameObject().getComponent<wf::Shape>()) shape->label = label;
    }
    if (wf::Transform* name = fighter.transform().find("HealthBar/Frame/Name"))
        if (auto* text = name->gameObject().getComponent<wf::Text>()) text->text = caption;
}

std::string FighterName::label(const wf::GameObject& fighter) {
    wf::Transform* body = fighter.transform().find("Body");
    if (!body) return {};
    // The figure's label comes before the shape's when the body has both; set() gives the two the
    // same text, so either would do after it.
    if (auto* figure = body->gameObject().getComponent<wf::Figure>()) return figure->label;
    if (auto* shape = body->gameObject().getComponent<wf::Shape>()) return shape->label;
    return {};
}
