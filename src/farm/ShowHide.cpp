/*
 * Switches the active state of its own object through two operations that describe registers by
 * name.
 */
#include "farm/ShowHide.h"

#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"

void ShowHide::describe(wf::TypeBuilder<ShowHide>& t) {
    t.op("show", &ShowHide::show).op("hide", &ShowHide::hide);
}

void ShowHide::show() {
    gameObject().setActive(true);
}

void ShowHide::hide() {
    gameObject().setActive(false);
}
