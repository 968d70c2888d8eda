#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

namespace wf {

// How the device reaches the internet.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// What the game runs on.
enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// Application services: links, data folders, reachability, platform identity, quitting.
// Game code uses the static functions, which act on the current engine's Application.
class Application : public EngineSystem {
public:
    // Hands a checked link to the browser; false when it could not be handed over.
    using UrlOpener = std::function<bool(const std::string& url)>;

    Application();

    // --- Game code (main thread, while an engine is current) ---
    // Opens an http:// or https:// link in the browser; anything else is refused and logged.
    static void openURL(std::string_view url);
    // The folder for what the player owns on this machine ($XDG_DATA_HOME/whiskerfield).
    static std::filesystem::path persistentDataPath();
    // The game's own data folder; on this desktop build the same folder.
    static std::filesystem::path dataPath();
    static NetworkReachability internetReachability();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    // Whether the game keeps running while its window is in the background.
    static bool runInBackground();
    static void setRunInBackground(bool run);
    // Ends the run after the current frame.
    static void quit();

    // --- The instance behind them ---
    // True when the link passed the check and the opener took it.
    bool openLink(std::string_view url);
    // Every link that passed the check, in order.
    const std::vector<std::string>& openedLinks() const { return opened_; }
    // Replaces what is done with a checked link (tests record; the window build spawns).
    // An empty opener restores the default: log only in headless engines, else systemOpener().
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    // Starts "xdg-open <url>" directly, without a shell, and does not wait for it.
    static UrlOpener systemOpener();
    // Whether a link may be opened: http or https, a host, no blanks or control characters.
    static bool isOpenableUrl(std::string_view url);

    std::filesystem::path dataFolder() const;
    // Puts both data folders elsewhere (tests, --data-dir); nullopt restores the default.
    void setDataFolderOverride(std::optional<std::filesystem::path> folder) {
        dataOverride_ = std::move(folder);
    }

    // By precedence: the override, WHISKERFIELD_OFFLINE=1 (not reachable), then whether a
    // network interface other than loopback is up (checked at most once a second).
    NetworkReachability reachability();
    void setReachabilityOverride(std::optional<NetworkReachability> r) { reachOverride_ = r; }

    RuntimePlatform runtimePlatform() const;
    void setPlatformOverride(std::optional<RuntimePlatform> p) { platformOverride_ = p; }
    static bool isMobile(RuntimePlatform p);
    static std::string_view platformName(RuntimePlatform p);

    bool runsInBackground() const { return runInBackground_; }
    void setRunsInBackground(bool run) { runInBackground_ = run; }

private:
    UrlOpener opener_;
    std::vector<std::string> opened_;
    std::optional<std::filesystem::path> dataOverride_;
    std::optional<NetworkReachability> reachOverride_;
    std::optional<RuntimePlatform> platformOverride_;
    bool runInBackground_ = false;
    std::optional<NetworkReachability> lastCheck_;
    double lastCheckAt_ = 0;
};

}  // namespace wf
