/*
 * Stretches its own rectangle between the source's current fill and a lagging copy of that fill by
 * rewriting the two x anchors in each late update.
 */
#include "platform/ui/FillTrail.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/reflection/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace wf {

void FillTrail::describe(TypeBuilder<FillTrail>& t) {
    t.field("source", &FillTrail::source)
        .field("delay", &FillTrail::delay)
        .field("speed", &FillTrail::speed);
}

void FillTrail::lateUpdate() {
    if (!source) return;
    float fill = source->fillAmount();
    if (trail_ < 0 || fill >= trail_) {
        trail_ = fill;
        held_ = 0;
    } else {
        held_ += Time::deltaTime();
        // held_ restarts only when the fill has met the trail, so a second drop during the
        // catch-up gets no new hold. With the default settings a fall from 1 to 0.6 waits 0.35 s,
        // then closes in 0.5 s.
        if (held_ >= delay) trail_ = std::max(fill, trail_ - speed * Time::deltaTime());
    }
    if (auto* rt = getComponent<RectTransform>()) {
        rt->anchorMin.x = fill;
        rt->anchorMax.x = trail_;
    }
    if (auto* image = getComponent<Image>(); image && image->enabled() != (trail_ > fill))
        image->setEnabled(trail_ > fill);
}

}  // namespace wf
