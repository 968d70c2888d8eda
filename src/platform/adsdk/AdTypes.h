#pragma once
#include <string>
#include <vector>

// The plain records the ad-unit network's calls take and give.
namespace wf::adsdk {

enum class AdKind { Interstitial, Rewarded, AppOpen };
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };
enum class AdPosition { Top, TopLeft, TopRight, Bottom, Center };
enum class AppState { Foreground, Background };

const char* toString(AdKind kind);
const char* toString(AppState state);

// What is asked of the network with a load.
struct AdRequest {
    std::vector<std::string> keywords;
};

// Why a load or a show did not happen.
struct AdError {
    int code = 0;
    std::string message;
    std::string toString() const { return "Code: " + std::to_string(code) + ", " + message; }
};

// What one shown advert earned the developer.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

// What the network says a watched rewarded video earns; the game decides what it pays.
struct Reward {
    std::string type;
    double amount = 0;
};

struct AdSize {
    int width = 320, height = 50;
    static AdSize banner() { return {320, 50}; }
};

}  // namespace wf::adsdk
