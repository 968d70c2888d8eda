#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/reflection/Describe.h"

namespace wf {

class Image;

// The trailing segment of a bar: spans its parent's width from the `source` image's fill to
// where that fill was a moment ago, holds for `delay` game seconds after a drop, then catches
// up at `speed` (fractions of the bar per second). A rising fill takes it along at once.
class FillTrail : public Component {
public:
    static void describe(TypeBuilder<FillTrail>& t);
    void lateUpdate() override;
    float trail() const { return trail_; }

    Ref<Image> source;
    float delay = 0.35f;
    float speed = 0.8f;

private:
    float trail_ = -1;  // -1 until the first update
    float held_ = 0;
};

}  // namespace wf
