#include "farm/HoldControl.h"

#include "platform/kits/ArcadeCar.h"

void HoldControl::describe(wf::TypeBuilder<HoldControl>& t) {
    t.field("car", &HoldControl::car).field("steering", &HoldControl::steering).field("value", &HoldControl::value);
}

void HoldControl::apply(float v) {
    if (!car) return;
    if (steering) car->setSteer(v);
    else car->setThrottle(v);
}
