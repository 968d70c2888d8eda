#pragma once
#include <string>

#include "platform/objects/GameObject.h"

// Where a fighter shows its name: the label over its body (the "Body" child) and the caption
// of its health bar ("HealthBar/Frame/Name").
class FighterName {
public:
    // Sets both; parts a fighter lacks are skipped.
    static void set(wf::GameObject& fighter, const std::string& label, const std::string& caption);
    // The label over the body, or empty.
    static std::string label(const wf::GameObject& fighter);
};
