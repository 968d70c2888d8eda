#include "platform/Input.h"

namespace wf {

void Input::beginFrame(double, long long) {}

}  // namespace wf
