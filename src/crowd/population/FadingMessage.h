#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/ui/Text.h"

// A text that fades out over the first seconds of play, then goes.
class FadingMessage : public wf::Component {
public:
    static constexpr float DURATION = 2.5f;
    wf::Ref<wf::Text> gt;

    void awake() override;
    void update() override;

    static void describe(wf::TypeBuilder<FadingMessage>&) {}
};
