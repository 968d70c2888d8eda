#pragma once
#include <functional>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/base/Math.h"
#include "platform/reflection/OpBinding.h"
#include "platform/reflection/TypeRegistry.h"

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
