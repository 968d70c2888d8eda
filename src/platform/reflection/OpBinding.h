#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"

namespace wf {

// A call of a named operation on a component of another object, as buttons store it:
//   {"target": "Main Camera", "component": "AudioScript", "op": "playButtonClickSound"}
// with an optional "arg" (integer, number, bool or string). Checked when the file loads.
struct OpBinding {
    Ref<Component> target;
    std::string op;
    OpArg arg;

    // Calls the operation; false when the target is gone.
    bool invoke() const;
};

}  // namespace wf
