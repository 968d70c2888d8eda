#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"
#include "platform/time/Routine.h"

namespace wf {
class Image;
}  // namespace wf

// What the two boot screens share: the disclaimer pause, then a bar that fills by 0.005 every
// 0.005 seconds and, once full, opens "StartScene".
class DisclaimerBar : public wf::Component {
public:
    wf::Ref<wf::Image> FillBar;

    static constexpr float kPauseSeconds = 4.0f;
    static constexpr float kStep = 0.005f;  // fill per call, and seconds between calls

    wf::Routine Start_Disclaimer();
    void StartLoading();
    void barset();

    static void describe(wf::TypeBuilder<DisclaimerBar>& t);
};
