/*
 * Zeroes the rectangle's offset and size delta once at start, leaving its anchors alone; an unset
 * ad is skipped.
 */
#include "ads/InHouseFullAdSetter.h"

#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

void InHouseFullAdSetter::describe(wf::TypeBuilder<InHouseFullAdSetter>& t) {
    t.field("ad", &InHouseFullAdSetter::ad);
}

void InHouseFullAdSetter::start() {
    if (!ad) return;
    ad->anchoredPosition = {0, 0};
    ad->sizeDelta = {0, 0};
}
