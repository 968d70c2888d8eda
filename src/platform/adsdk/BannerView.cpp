/*
 * Loads a simulated banner on the network's workers and puts it on the display from the main
 * thread. The view and the work it starts share one State, so an answer that arrives after the
 * view is gone still has valid memory and finds the destroyed flag set. A successful load marks
 * the state loaded, posts the drawing to MainThreadQueue and then calls the loaded event from the
 * worker, so that event can come before the banner is visible.
 */
#include "platform/adsdk/BannerView.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/adsdk/AdDisplay.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/adsdk/UnitAdNetwork.h"

namespace wf::adsdk {

// Shared with the workers of a load: they outlive neither the process nor need the view.
struct BannerView::State {
    std::string unitId;
    AdSize size;
    AdPosition position;
    std::atomic<bool> destroyed{false};
    std::atomic<bool> loaded{false};
    bool visible = false;  // main thread
    std::mutex mutex;
    BannerViewEvents events;
    std::string key;  // its place among the display's banners

    // Handlers are called from this copy with the mutex released, so a handler may call
    // setEvents() itself.
    BannerViewEvents copyEvents() {
        std::lock_guard lock(mutex);
        return events;
    }
    void putUp() {
        AdDisplay::Banner b;
        b.text = "Banner advert (" + unitId + ")";
        b.width = size.width;
        b.height = size.height;
        b.position = position == AdPosition::TopLeft ? AdDisplay::BannerPosition::TopLeft
                                                     : AdDisplay::BannerPosition::TopCenter;
        AdDisplay::global().setBanner(key, b);
        visible = true;
    }
    void takeDown() {
        AdDisplay::global().setBanner(key, std::nullopt);
        visible = false;
    }
};

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : state_(std::make_shared<State>()) {
    state_->unitId = std::move(unitId);
    state_->size = size;
    state_->position = position;
    // Numbers the views of the process from 1 ("unit-banner-1", "unit-banner-2"), so two banners
    // with the same unit id do not replace each other on the display.
    static std::atomic<unsigned> views{0};
    state_->key = "unit-banner-" + std::to_string(++views);
}

BannerView::~BannerView() {
    destroy();
}

void BannerView::setEvents(BannerViewEvents events) {
    std::lock_guard lock(state_->mutex);
    state_->events = std::move(events);
}

void BannerView::loadAd(AdRequest /*request*/) {
    if (state_->destroyed.load()) return;
    UnitAdNetwork& network = UnitAdNetwork::instance();
    AdSettings s = network.settings();
    std::shared_ptr<State> state = state_;
    if (state->unitId.empty() || !s.fill) {
        // An empty unit id is reported ahead of a missing fill: with both, the error code is 1,
        // not 3. Failures skip the configured latency.
        AdError error = state->unitId.empty() ? AdError{1, "Invalid request: no ad unit id"}
                                              : AdError{3, "No fill for the banner"};
        network.later(0, [state, error] {
            if (state->destroyed.load()) return;
            if (auto e = state->copyEvents(); e.onBannerAdLoadFailed) e.onBannerAdLoadFailed(error);
        });
        return;
    }
    network.later(s.delayMs, [state] {
        if (state->destroyed.load()) return;
        state->loaded.store(true);
        // The screen belongs to the main thread.
        MainThreadQueue::global().post([state] {
            // Checked again because destroy() may run between the post and the drain; without it a
            // destroyed banner would come back with nobody left to take it down.
            if (!state->destroyed.load()) state->putUp();
        });
        if (auto e = state->copyEvents(); e.onBannerAdLoaded) e.onBannerAdLoaded();
    });
}

void BannerView::show() {
    if (!state_->destroyed.load() && state_->loaded.load()) state_->putUp();
}

// Leaves the loaded flag set, so show() can put the banner back without another load.
void BannerView::hide() {
    if (!state_->destroyed.load()) state_->takeDown();
}

void BannerView::destroy() {
    // Only the first call takes the banner down; the destructor after an explicit destroy()
    // returns here.
    if (state_->destroyed.exchange(true)) return;
    state_->takeDown();
}

bool BannerView::loaded() const {
    return state_->loaded.load();
}

bool BannerView::visible() const {
    return state_->visible;
}

}  // namespace wf::adsdk
