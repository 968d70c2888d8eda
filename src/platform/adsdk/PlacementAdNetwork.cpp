/*
 * Simulates an ad network addressed by placement names: initialise, load, show, and a single
 * banner. Each request checks the state and settings when it is made, then hands its answer to
 * later(), which delivers it on a worker after the latency. Initialisation must have completed
 * before loads and shows can succeed. The generation counter ties answers to the time before or
 * after reset(), so that old ones are discarded. The mutex guards the settings override and the
 * loaded banner's name, and listeners are called without it.
 */
#include "platform/adsdk/PlacementAdNetwork.h"

#include <utility>

#include "platform/adsdk/AdDisplay.h"
#include "platform/adsdk/MainThreadQueue.h"

namespace wf::adsdk {

const char* toString(InitializationError e) {
    switch (e) {
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* toString(LoadError e) {
    switch (e) {
        case LoadError::NotInitialized:
            return "NOT_INITIALIZED";
        case LoadError::NoFill:
            return "NO_FILL";
        case LoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case LoadError::InternalError:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

const char* toString(ShowError e) {
    switch (e) {
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InternalError:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

const char* toString(ShowCompletionState s) {
    switch (s) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Unknown:
            return "UNKNOWN";
    }
    // Reached for a value outside the enum; the text is the same as for the real Unknown state.
    return "UNKNOWN";
}

PlacementAdNetwork& PlacementAdNetwork::instance() {
    // The queue is made first so that it outlives the network's workers at exit.
    MainThreadQueue::global();
    static PlacementAdNetwork network;
    return network;
}

PlacementAdNetwork::Settings PlacementAdNetwork::settings() const {
    std::lock_guard lock(mutex_);
    // Without an override the current settings are asked for on every call, so each request works
    // from its own snapshot.
    return override_ ? *override_ : AdSettings::current();
}

void PlacementAdNetwork::setSettings(std::optional<Settings> settings) {
    std::lock_guard lock(mutex_);
    override_ = std::move(settings);
}

// Answers passed through here follow the "answers" setting: Never drops the work before a worker
// is started, and Twice runs it two times in a row on the same worker. The generation is compared
// before each run, so a reset between the two stops the second. Calls settings(), which locks
// mutex_, so it is called without that lock.
void PlacementAdNetwork::later(int delayMs, std::function<void()> deliver) {
    AdSettings::Answers answers = settings().answers;
    if (answers == AdSettings::Answers::Never) return;
    int times = answers == AdSettings::Answers::Twice ? 2 : 1;
    unsigned generation = generation_.load();
    workers_.after(delayMs, [this, generation, times, deliver = std::move(deliver)] {
        for (int i = 0; i < times && generation == generation_.load(); ++i) deliver();
    });
}

void PlacementAdNetwork::initialize(std::string gameId, bool /*testMode*/,
                                    InitializationListener listener) {
    // The result is decided here, at the request, and only delivered later. An empty game id gives
    // InvalidArgument and a refusal by the settings InternalError, but neither applies once the
    // network is initialised.
    Settings s = settings();
    // Once initialised the network stays so; asking again reports completion again rather
    // than a failure the network's state would contradict.
    bool ok = isInitialized() || (s.initialises && !gameId.empty());
    later(s.delayMs, [this, ok, empty = gameId.empty(), listener = std::move(listener)] {
        if (ok) {
            // Set before the listener is called, so a load() made from onComplete already finds
            // the network initialised.
            initialized_.store(true);
            if (listener.onComplete) listener.onComplete();
        } else if (listener.onFailed) {
            if (empty)
                listener.onFailed(InitializationError::InvalidArgument, "no game id");
            else
                listener.onFailed(InitializationError::InternalError, "initialisation refused");
        }
    });
}

void PlacementAdNetwork::load(std::string placement, LoadListener listener) {
    Settings s = settings();
    std::optional<LoadError> error;
    std::string message;
    // The first failing check names the error: an empty placement on an uninitialised network
    // reports NotInitialized. A load asked while initialisation is still pending fails too, even
    // if that completes before the answer arrives.
    if (!isInitialized()) {
        error = LoadError::NotInitialized;
        message = "not initialised";
    } else if (placement.empty()) {
        error = LoadError::InvalidArgument;
        message = "no placement";
    } else if (!s.fill) {
        error = LoadError::NoFill;
        message = "no advert to fill the placement";
    }
    // Errors are answered without the configured latency, but still from a worker and not inside
    // this call.
    later(error ? 0 : s.delayMs,
          [placement = std::move(placement), error, message, listener = std::move(listener)] {
              if (error) {
                  if (listener.onFailed) listener.onFailed(placement, *error, message);
              } else if (listener.onLoaded) {
                  listener.onLoaded(placement);
              }
          });
}

// The click, if there was one, is reported before completion, within the same work item so that
// the two cannot swap.
void PlacementAdNetwork::finishShow(const std::string& placement, const ShowListener& listener,
                                    ShowCompletionState state, bool clicked) {
    later(0, [placement, listener, state, clicked] {
        if (clicked && listener.onClick) listener.onClick(placement);
        if (listener.onComplete) listener.onComplete(placement, state);
    });
}

void PlacementAdNetwork::show(std::string placement, ShowListener listener) {
    Settings s = settings();
    // The outer lambda borrows show()'s locals and is used only before show() returns; the inner
    // one copies them because it runs later on a worker. Only the message's pointer is carried
    // over, so it must be a string literal.
    auto fail = [&](ShowError e, const char* message) {
        later(0, [placement, listener, e, message] {
            if (listener.onFailure) listener.onFailure(placement, e, message);
        });
    };
    if (!isInitialized()) return fail(ShowError::NotInitialized, "not initialised");
    // Readiness depends on the fill setting alone: load() keeps no record of the placements it
    // answered for.
    if (!s.fill) return fail(ShowError::NotReady, "no advert is loaded for the placement");
    if (s.showOutcome == ShowOutcome::Failed)
        return fail(ShowError::VideoPlayerError, "the video did not play");

    AdDisplay& display = AdDisplay::global();
    if (display.attached()) {
        // In a window the player watches it: it ends when they close it.
        AdDisplay::FullScreen ad;
        // An exact match on the placement name, which affects only the title shown.
        ad.title = placement == "Rewarded_Android" ? "Rewarded video" : "Advert";
        ad.network = "Placement network: " + placement;
        ad.seconds = static_cast<float>(s.adSeconds);
        // Remembered because the player may close the advert after a reset(). By then later()
        // would take the new generation and let the old answer through, so the callback compares
        // first.
        unsigned generation = generation_.load();
        ad.closed = [this, placement, listener, generation](bool completed) {
            if (generation != generation_.load()) return;
            finishShow(placement, listener,
                       completed ? ShowCompletionState::Completed : ShowCompletionState::Skipped,
                       false);
        };
        // Placement and listener were copied into the callback above, not moved, because this
        // failure still needs them.
        if (!display.present(std::move(ad)))
            return fail(ShowError::NotReady, "another advert is on the screen");
        later(0, [placement, listener] {
            if (listener.onStart) listener.onStart(placement);
        });
        return;
    }
    // Without a display, start and completion share one work item, so start always comes first;
    // with answers set to Twice the listener hears start, complete, start, complete. Unknown can
    // be reported only on this path, since a closed window advert is either completed or skipped.
    later(s.delayMs, [placement = std::move(placement), outcome = s.showOutcome,
                      listener = std::move(listener)] {
        if (listener.onStart) listener.onStart(placement);
        ShowCompletionState state =
            outcome == ShowOutcome::Completed ? ShowCompletionState::Completed
            : outcome == ShowOutcome::Skipped ? ShowCompletionState::Skipped
                                              : ShowCompletionState::Unknown;
        if (listener.onComplete) listener.onComplete(placement, state);
    });
}

// Takes effect at the next showBanner(); a banner already on the screen stays where it is.
void PlacementAdNetwork::setBannerPosition(BannerPosition position) {
    bannerPosition_ = position;
}

void PlacementAdNetwork::loadBanner(std::string placement, BannerLoadOptions options) {
    Settings s = settings();
    // Holds a pointer to a literal, which stays valid until the worker uses it; null means the
    // load succeeds.
    const char* error = !isInitialized()    ? "not initialised"
                        : placement.empty() ? "no placement"
                        : !s.fill           ? "no banner to fill the placement"
                                            : nullptr;
    later(error ? 0 : s.delayMs,
          [this, placement = std::move(placement), error, options = std::move(options)] {
              if (error) {
                  if (options.errorCallback) options.errorCallback(error);
                  return;
              }
              {
                  std::lock_guard lock(mutex_);
                  // Written on a worker while showBanner() may be reading it, hence the lock. One
                  // name is kept: after loading "a" and then "b", showBanner("a") does nothing. It
                  // is stored before the callback, so a show made in response finds it.
                  bannerLoaded_ = placement;
              }
              if (options.loadCallback) options.loadCallback();
          });
}

void PlacementAdNetwork::showBanner(std::string placement) {
    {
        std::lock_guard lock(mutex_);
        // The empty check matters before a load has succeeded: an empty placement would otherwise
        // equal the empty stored name and be shown.
        if (bannerLoaded_.empty() || placement != bannerLoaded_) return;
    }
    AdDisplay::Banner b;
    b.text = "Banner advert (" + placement + ")";
    b.position = bannerPosition_ == BannerPosition::TopLeft ? AdDisplay::BannerPosition::TopLeft
                                                            : AdDisplay::BannerPosition::TopCenter;
    // The fixed key gives this network one banner slot, separate from the "unit-banner-" keys of
    // BannerView.
    AdDisplay::global().setBanner("placement", b);
    bannerShown_ = true;
}

// Keeps the loaded name, so showBanner() works again without a new load.
void PlacementAdNetwork::hideBanner() {
    AdDisplay::global().setBanner("placement", std::nullopt);
    bannerShown_ = false;
}

// Must not be called from a listener, which runs on a worker and would be waiting for itself.
void PlacementAdNetwork::waitForWorkers() {
    workers_.waitIdle();
}

void PlacementAdNetwork::reset() {
    // Comes first: it drops sleeping work and joins running work. If the flag were cleared
    // earlier, an initialisation still running could set it again afterwards. As it joins workers,
    // reset() must not be called from a listener.
    workers_.cancelAll();
    // Cancels what the workers do not hold, namely the closed callback of an advert still on the
    // display.
    generation_.fetch_add(1);
    initialized_.store(false);
    setSettings(std::nullopt);
    {
        std::lock_guard lock(mutex_);
        bannerLoaded_.clear();
    }
    hideBanner();
    bannerPosition_ = BannerPosition::TopCenter;
}

}  // namespace wf::adsdk
