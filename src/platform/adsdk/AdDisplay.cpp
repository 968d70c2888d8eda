/*
 * Keeps what the ad networks show in one process-wide object. present() fills the single
 * full-screen slot, tick() runs its countdown, and close() empties it and reports whether the
 * countdown had ended. Banners live beside it in a keyed list and do not affect the slot.
 */
#include "platform/adsdk/AdDisplay.h"

#include <algorithm>
#include <utility>

namespace wf::adsdk {

AdDisplay& AdDisplay::global() {
    static AdDisplay display;
    return display;
}

void AdDisplay::setAttached(bool attached) {
    std::lock_guard lock(mutex_);
    attached_ = attached;
}

bool AdDisplay::attached() const {
    std::lock_guard lock(mutex_);
    return attached_;
}

bool AdDisplay::present(FullScreen ad) {
    // A second advert is refused, not queued, and its closed callback is not called.
    if (current_) return false;
    // A negative length counts as 0, so such an advert is complete at once. The length is read
    // before the move.
    remaining_ = std::max(ad.seconds, 0.0f);
    current_ = std::move(ad);
    return true;
}

void AdDisplay::tick(float realSeconds) {
    // Stops at 0: 5 seconds with three ticks of 2 go to 3, 1 and 0.
    if (current_ && realSeconds > 0) remaining_ = std::max(0.0f, remaining_ - realSeconds);
}

void AdDisplay::close() {
    if (!current_) return;
    // Taken off first: the callback may put the next advert up.
    FullScreen ad = std::move(*current_);
    current_.reset();
    // Taken before remaining_ is zeroed, or every advert would count as completed.
    bool completed = remaining_ <= 0;
    remaining_ = 0;
    if (ad.closed) ad.closed(completed);
}

void AdDisplay::setBanner(const std::string& key, std::optional<Banner> banner) {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [&](const auto& b) { return b.first == key; });
    if (!banner) {
        if (it != banners_.end()) banners_.erase(it);
        return;
    }
    // Replacing in place keeps the banner's position in the list that banners() returns.
    if (it != banners_.end())
        it->second = std::move(*banner);
    else
        banners_.emplace_back(key, std::move(*banner));
}

std::vector<AdDisplay::Banner> AdDisplay::banners() const {
    std::vector<Banner> out;
    for (const auto& b : banners_) out.push_back(b.second);
    return out;
}

void AdDisplay::clear() {
    // Drops the advert without calling its closed callback, unlike close().
    current_.reset();
    remaining_ = 0;
    banners_.clear();
    setAttached(false);
}

}  // namespace wf::adsdk
