#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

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
