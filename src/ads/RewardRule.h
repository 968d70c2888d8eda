#pragma once
#include <functional>
#include <string_view>

namespace wf::adsdk {
struct ShowListener;
}

// What a rewarded video watched to the end pays, by the screen it was watched on. Coins go
// straight to the balance; the screens' coin texts pick the new value up on their next frame.
class RewardRule {
public:
    // The balance after a completed video on `scene`. `carReached` matters on "Gameplay" only.
    static int rewardedBalance(std::string_view scene, int balance, bool carReached);
    // Pays by the rule for `scene`. Main thread.
    static void apply(std::string_view scene);
    // Pays by the rule for the active scene. Main thread.
    static void applyForActiveScene();

    // Whether the player has reached the farm's car, asked on "Gameplay". The farm mode sets
    // it; until it does (or with an empty function) the car counts as not reached.
    static void setCarReachedProbe(std::function<bool()> probe);

    // Listener for a show of the placement network: a "Rewarded_Android" video that completes
    // pays by the rule for the scene active when the completion reaches the main thread; a
    // skipped, failed or unclear one, or any other placement, pays nothing.
    static wf::adsdk::ShowListener payOnCompletion();
};
