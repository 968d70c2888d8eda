#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"
#include "platform/reflection/OpBinding.h"

namespace wf {

// A UI button: what a click calls, whether it can be used, and its looks for the window.
class Button : public Component {
public:
    static void describe(TypeBuilder<Button>& t);

    // Runs every binding in order, then the listeners, when the button is usable (interactable,
    // enabled and on an active object); returns whether it ran. Call between or inside frames.
    bool press();
    // Interactable, enabled and active: what a click needs.
    bool usable() const { return interactable && isActiveAndEnabled(); }
    void setInteractable(bool value) { interactable = value; }
    // Code-side click handlers, called after the bindings.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }

    // Keys (named as in Input.h, e.g. "j", "escape", "return") that press the button like a
    // click while it is usable. The input step presses, for each key that went down, the first
    // usable button bound to it, so one press reaches one button.
    std::vector<std::string> keys;

    bool interactable = true;
    std::vector<OpBinding> onClick;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace wf
