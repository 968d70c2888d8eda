#pragma once
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

// Swings a strike volume out and back while its fighter plays a strike. Our fighters have no
// bones, so this stands in for the arm of the strike animation: the volume touches the other
// fighter once per strike and leaves again, and every strike is a fresh contact.
class StrikeReach : public wf::Component {
public:
    wf::Vec3 rest{};    // local position between strikes
    wf::Vec3 reach{};   // local position at full stretch
    float from = 0.2f;  // stretched between these normalised times of the strike state
    float to = 0.7f;
    std::vector<std::string> states;  // the strike states that swing this volume

    void awake() override;
    void lateUpdate() override;

    bool stretched() const;

    static void describe(wf::TypeBuilder<StrikeReach>& t);

private:
    wf::Ref<wf::Animator> anim_;
};
