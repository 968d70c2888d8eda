#include "ads/RewardRule.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/Coins.h"
#include "core/PrefKeys.h"
#include "platform/adsdk/MainThreadQueue.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/objects/SceneManager.h"
#include "platform/store/Prefs.h"

namespace {

constexpr std::string_view kRewardedPlacement = "Rewarded_Android";

std::function<bool()>& carReachedProbe() {
    static std::function<bool()> probe;
    return probe;
}

}  // namespace

int RewardRule::rewardedBalance(std::string_view scene, int balance, bool carReached) {
    if (scene == "CharacterSelection" || scene == "StartScene")
        return Coins::saturatingAdd(balance, 200);
    if (scene == "Gameplay") return carReached ? balance : Coins::saturatingAdd(balance, 200);
    if (scene == "Gameplayfighting") return Coins::saturatingAdd(balance, 50);
    // A large balance stops at the 32-bit maximum rather than wrapping negative.
    if (scene == "GameOver") return Coins::saturatingDouble(balance);
    return balance;
}

void RewardRule::apply(std::string_view scene) {
    bool carReached = false;
    if (scene == "Gameplay" && carReachedProbe()) carReached = carReachedProbe()();
    int before = wf::Prefs::getInt(PrefKeys::kCoins);
    int after = rewardedBalance(scene, before, carReached);
    if (after != before) wf::Prefs::setInt(PrefKeys::kCoins, after);
}

void RewardRule::applyForActiveScene() {
    apply(wf::Engine::current().scenes().activeSceneName());
}

void RewardRule::setCarReachedProbe(std::function<bool()> probe) {
    carReachedProbe() = std::move(probe);
}

wf::adsdk::ShowListener RewardRule::payOnCompletion() {
    wf::adsdk::ShowListener l;
    // Only the rewarded placement pays: an interstitial watched to the end earns nothing.
    l.onComplete = [](const std::string& placement, wf::adsdk::ShowCompletionState state) {
        if (placement != kRewardedPlacement || state != wf::adsdk::ShowCompletionState::Completed)
            return;
        // Called on the network's worker thread: the store and the scene are the main thread's.
        wf::adsdk::MainThreadQueue::global().post([] { applyForActiveScene(); });
    };
    return l;
}
