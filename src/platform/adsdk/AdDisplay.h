#pragma once
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace wf::adsdk {

// What the ad networks put on the player's screen, for a window to draw: at most one
// full-screen advert with its countdown, and the banners. A window attaches itself; without one
// (headless) the networks end their adverts by their settings instead. Main thread, except
// attached() which any thread may ask.
class AdDisplay {
public:
    enum class BannerPosition { TopLeft, TopCenter };
    struct FullScreen {
        std::string title;    // "Rewarded video", ...
        std::string network;  // which network shows it
        float seconds = 5;    // the video's length
        // Called once when the advert leaves the screen: completed when the player watched it
        // to the end, false when it was closed early.
        std::function<void(bool completed)> closed;
    };
    struct Banner {
        std::string text;
        BannerPosition position = BannerPosition::TopCenter;
        int width = 320, height = 50;  // in the game's reference pixels (1280 x 720)
    };

    static AdDisplay& global();

    void setAttached(bool attached);
    bool attached() const;

    // Puts a full-screen advert up; false when one is already there.
    bool present(FullScreen ad);
    bool showing() const { return current_.has_value(); }
    // The advert on screen and its seconds left; null when none.
    const FullScreen* current() const { return current_ ? &*current_ : nullptr; }
    float remaining() const { return remaining_; }
    // Counts the advert down by real seconds (the game may be paused beneath it).
    void tick(float realSeconds);
    // The player closed the advert: completed once the countdown reached 0, else skipped.
    void close();

    // A banner by its owner's key ("placement", "unit"); nullopt takes it down.
    void setBanner(const std::string& key, std::optional<Banner> banner);
    std::vector<Banner> banners() const;

    // Tests: nothing on screen, detached.
    void clear();

private:
    mutable std::mutex mutex_;  // guards attached_ only
    bool attached_ = false;
    std::optional<FullScreen> current_;
    float remaining_ = 0;
    std::vector<std::pair<std::string, Banner>> banners_;
};

}  // namespace wf::adsdk
