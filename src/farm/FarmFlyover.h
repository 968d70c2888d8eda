#pragma once
#include "platform/base/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/Describe.h"

// The camera animation of a build: while enabled, the camera rides `dolly` (which drifts along
// by itself) from its start pose and keeps looking at the farm at `focus`. Enabled in place of
// the on-foot camera controller, never together with it.
class FarmFlyover : public wf::Component {
public:
    wf::Ref<wf::GameObject> dolly;
    wf::Vec3 start{0, 18, -30};  // where the dolly starts each build
    wf::Vec3 focus{0, 0, 20};

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    static void describe(wf::TypeBuilder<FarmFlyover>& t);
};
