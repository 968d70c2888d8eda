/*
 * Registers the button's fields under their names and carries out a click, running the described
 * bindings before the listeners added in code.
 */
#include "platform/ui/Button.h"

#include "platform/base/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

namespace wf {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("keys", &Button::keys)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor);
}

bool Button::press() {
    if (!usable()) return false;
    // Copies: a handler may rebind or disable this very button; the click still completes.
    auto bindings = onClick;
    // With this copy, a binding that calls removeAllListeners() affects the next press, not this
    // one.
    auto listeners = listeners_;
    for (const OpBinding& b : bindings) {
        // A missing target costs only its own binding: the rest still run and press() still
        // returns true.
        if (!b.target) {
            Log::warning("Button '" + name() + "': the target of '" + b.op + "' is gone");
            continue;
        }
        b.invoke();
    }
    for (auto& fn : listeners) fn();
    return true;
}

}  // namespace wf
