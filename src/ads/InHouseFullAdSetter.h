#pragma once
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/TypeRegistry.h"

namespace wf {
class RectTransform;
}

// Makes the in-house advert's rectangle fill exactly the area of its anchors.
class InHouseFullAdSetter : public wf::Component {
public:
    wf::Ref<wf::RectTransform> ad;

    void start() override;

    static void describe(wf::TypeBuilder<InHouseFullAdSetter>& t);
};
