/*
 * Plays one simulated full-screen advert and reports its course through the events. With a display
 * attached, the advert ends when the display calls its closed callback; without one, the
 * configured outcome decides and the whole show runs as one piece of worker work. Both ways end in
 * finish(), which reports payment, then a reward if earned, then the close. Queued work holds a
 * shared pointer to the advert, so the caller may let go of it during a show, and destroyed_ is
 * checked before events are delivered.
 */
#include "platform/adsdk/FullScreenAd.h"

#include <utility>

#include "platform/adsdk/AdDisplay.h"
#include "platform/adsdk/UnitAdNetwork.h"

namespace wf::adsdk {
namespace {

const char* titleOf(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Advert";
        case AdKind::Rewarded:
            return "Rewarded video";
        case AdKind::AppOpen:
            return "Welcome back advert";
    }
    return "Advert";
}

}  // namespace

// The constructor is private, so std::make_shared cannot reach it. Shared ownership is required
// because show() and failed() call shared_from_this().
std::shared_ptr<FullScreenAd> FullScreenAd::create(AdKind kind, std::string unitId,
                                                   std::string response,
                                                   ScreenOrientation orientation) {
    return std::shared_ptr<FullScreenAd>(
        new FullScreenAd(kind, std::move(unitId), std::move(response), orientation));
}

FullScreenAd::FullScreenAd(AdKind kind, std::string unitId, std::string response,
                           ScreenOrientation orientation)
    : kind_(kind),
      unitId_(std::move(unitId)),
      response_(std::move(response)),
      orientation_(orientation) {}

void FullScreenAd::setEvents(FullScreenAdEvents events) {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
}

FullScreenAdEvents FullScreenAd::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void FullScreenAd::failed(const AdError& error) {
    auto self = shared_from_this();
    UnitAdNetwork::instance().later(0, [self, error] {
        if (self->destroyed()) return;
        if (auto e = self->events(); e.onAdFullScreenContentFailed)
            e.onAdFullScreenContentFailed(error);
    });
}

// A completed video reports 12000 micros (0.012 USD), any other ending 3000 (0.003 USD). The
// reward needs completion, the Rewarded kind and a callback. The events are copied once at the
// start; destroyed() is asked again before the close because the paid or reward handler may have
// destroyed the advert.
void FullScreenAd::finish(bool completed, const std::function<void(const Reward&)>& onReward) {
    if (destroyed()) return;
    FullScreenAdEvents e = events();
    if (e.onAdPaid) e.onAdPaid(AdValue{completed ? 12000 : 3000, "USD"});
    if (completed && kind_ == AdKind::Rewarded && onReward) onReward(Reward{"coins", 10});
    if (!destroyed() && e.onAdFullScreenContentClosed) e.onAdFullScreenContentClosed();
}

void FullScreenAd::show(std::function<void(const Reward&)> onReward) {
    UnitAdNetwork& network = UnitAdNetwork::instance();
    AdSettings s = network.settings();
    // The exchange lets one caller through even if two race. It also spends the advert before the
    // later checks, so a show that fails below cannot be retried on the same object. For a
    // destroyed advert the failure itself is dropped in failed().
    if (shown_.exchange(true) || destroyed())
        return failed(AdError{4, "The advert was shown already or destroyed"});
    if (s.showOutcome == AdSettings::ShowOutcome::Failed)
        return failed(AdError{5, "The video did not play"});

    auto self = shared_from_this();
    auto opened = [self] {
        if (self->destroyed()) return;
        FullScreenAdEvents e = self->events();
        if (e.onAdFullScreenContentOpened) e.onAdFullScreenContentOpened();
        if (e.onAdImpressionRecorded) e.onAdImpressionRecorded();
    };
    AdDisplay& display = AdDisplay::global();
    if (display.attached()) {
        AdDisplay::FullScreen ad;
        ad.title = titleOf(kind_);
        ad.network = "Ad unit " + unitId_;
        ad.seconds = static_cast<float>(s.adSeconds);
        // The end is handed to a worker, so the game's handlers run there and not on the thread
        // that closes the advert.
        ad.closed = [self, onReward](bool completed) {
            UnitAdNetwork::instance().later(
                0, [self, onReward, completed] { self->finish(completed, onReward); });
        };
        if (!display.present(std::move(ad)))
            return failed(AdError{6, "Another advert is on the screen"});
        // Queued only once the display has accepted the advert; a refused one reports failure
        // without an opened event.
        network.later(0, opened);
        return;
    }
    // Headless: the video plays out over the network's latency and ends by the settings.
    bool completed = s.showOutcome == AdSettings::ShowOutcome::Completed;
    // Opening and finishing share one work item, which fixes their order. Skipped and Unknown both
    // arrive as not completed: lower payment, no reward.
    network.later(s.delayMs, [self, opened, onReward = std::move(onReward), completed] {
        opened();
        self->finish(completed, onReward);
    });
}

}  // namespace wf::adsdk
