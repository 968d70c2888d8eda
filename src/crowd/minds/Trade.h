#pragma once
#include "crowd/population/GajoCitizen.h"
#include "platform/objects/Object.h"

namespace Crowd {

// The two sides of a trade, as a record; nothing builds one yet.
struct Trade {
    Trade(GajoCitizen* g1, GajoCitizen* g2) : _g1(g1), _g2(g2) {}
    wf::Ref<GajoCitizen> _g1;
    wf::Ref<GajoCitizen> _g2;
};

}  // namespace Crowd
