#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace Crowd {

class WalkerAI;

// Where the mood will shape the gait; it has no effect yet.
class Gait : public wf::Component {
public:
    wf::Ref<WalkerAI> _parent;
    WalkerAI* parent() const { return _parent.get(); }
    void adjust(float /*exuberance*/, float /*relaxation*/) {}
    void die() { _parent.reset(); }
    static void describe(wf::TypeBuilder<Gait>&) {}
};

}  // namespace Crowd
