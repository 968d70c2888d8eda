#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace wf::adsdk {

// What the simulated ad networks do and which identifiers the game uses with them. Read from
// "ads.json" in the data folder (when configure() was given one), then from the environment,
// which wins field by field:
//   file key            environment variable                 default
//   "initialised"       WHISKERFIELD_ADS_INITIALISED=1|0     false: the placement network refuses
//   "show"              WHISKERFIELD_ADS_SHOW                completed | skipped | unknown | failed
//   "fill"              WHISKERFIELD_ADS_FILL=1|0            true: loads return an advert
//   "answers"           WHISKERFIELD_ADS_ANSWERS             once | never | twice
//   "delay_ms"          WHISKERFIELD_ADS_DELAY_MS            0 (0 .. 60000): each request's latency
//   "seconds"           WHISKERFIELD_ADS_SECONDS             5 (1 .. 120): a video's length in a
//   window "game_id"           WHISKERFIELD_ADS_GAME_ID             "" (the scene's or the
//   default's) "android_game_id"   WHISKERFIELD_ADS_ANDROID_GAME_ID     "whiskerfield-android"
//   "ios_game_id"       WHISKERFIELD_ADS_IOS_GAME_ID         "whiskerfield-ios"
//   "banner_id"         WHISKERFIELD_ADS_BANNER_ID           "test/banner"
//   "interstitial_id"   WHISKERFIELD_ADS_INTERSTITIAL_ID     "test/interstitial"
//   "rewarded_id"       WHISKERFIELD_ADS_REWARDED_ID         "test/rewarded"
//   "app_open_id"       WHISKERFIELD_ADS_APP_OPEN_ID         "whiskerfield/app-open"
//   "keyword"           WHISKERFIELD_ADS_KEYWORD             "cats"
// A value that does not read (a word not in its list, a number out of range, a file that is not
// a JSON object) keeps the default and is reported once with the key's name.
struct AdSettings {
    enum class ShowOutcome { Completed, Skipped, Unknown, Failed };
    // How often a network answers a request: a fault setting for trying the game's guards.
    enum class Answers { Once, Never, Twice };

    bool initialises = false;
    ShowOutcome showOutcome = ShowOutcome::Completed;
    int delayMs = 0;
    bool fill = true;
    Answers answers = Answers::Once;
    int adSeconds = 5;
    std::string gameId;
    std::string androidGameId = "whiskerfield-android";
    std::string iosGameId = "whiskerfield-ios";
    std::string bannerId = "test/banner";
    std::string interstitialId = "test/interstitial";
    std::string rewardedId = "test/rewarded";
    std::string appOpenId = "whiskerfield/app-open";
    std::string keyword = "cats";

    // The environment's settings over the defaults (no file).
    static AdSettings fromEnvironment();
    // The file's settings (if configured and present), then the environment's.
    static AdSettings current();
    // Reads "ads.json" in `dataFolder` once; nullopt forgets the file. Main thread, at launch.
    static void configure(std::optional<std::filesystem::path> dataFolder);
    // Applies a settings file's text over `into`; false (with `error` naming the key) on a
    // value that does not read. The other keys still apply.
    static bool applyFile(const std::string& text, AdSettings& into, std::string& error);
};

}  // namespace wf::adsdk
