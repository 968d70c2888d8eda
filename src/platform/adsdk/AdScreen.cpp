#include "platform/adsdk/AdScreen.h"

#include "platform/adsdk/AdDisplay.h"

namespace wf::adsdk {

void AdScreen::draw() {
    AdDisplay& display = AdDisplay::global();
    TimeState& t = engine_.time();
    display.tick(t.unscaledDeltaTime);
    if (display.showing()) {
        // The game waits under a full-screen advert, as on a phone whose screen it covers.
        if (!holding_) {
            holding_ = true;
            heldScale_ = t.timeScale;
        } else if (t.timeScale != 0) {
            heldScale_ = t.timeScale;
        }
        t.timeScale = 0;
    } else if (holding_) {
        holding_ = false;
        t.timeScale = heldScale_;
    }
}

}  // namespace wf::adsdk
