/*
 * Fits a centred area of a given shape into an output, trying the full width first and falling
 * back to the full height.
 */
#include "platform/window/Viewport.h"

#include <algorithm>
#include <cmath>

namespace wf {

Viewport Viewport::fit(int outputWidth, int outputHeight, float aspect) {
    // Written as a negation so that a NaN aspect is turned away too.
    if (outputWidth <= 0 || outputHeight <= 0 || !(aspect > 0)) return {};
    int w = outputWidth;
    int h = static_cast<int>(std::lround(w / aspect));
    if (h > outputHeight) {
        // For 1000x500 at 16:9 the full width is too tall, so the result is 889x500 at x 55.
        h = outputHeight;
        w = std::min(outputWidth, static_cast<int>(std::lround(h * aspect)));
    }
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

}  // namespace wf
