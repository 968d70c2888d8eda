#pragma once
#include "platform/objects/Component.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

// A place holder for a frame-rate monitor; it does nothing.
class MonitorFPS : public wf::Component {
public:
    static void describe(wf::TypeBuilder<MonitorFPS>&) {}
};

}  // namespace Crowd
