#include "platform/application/Application.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/store/DataFolders.h"

extern char** environ;

namespace wf {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool anyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        int family = a->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Application::Application() = default;

bool Application::isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Application::openLink(std::string_view url) {
    if (!isOpenableUrl(url)) {
        Log::error("Application: only http and https links are opened, not '" + std::string(url) +
                   "'");
        return false;
    }
    std::string link(url);
    opened_.push_back(link);
    if (opener_) return opener_(link);
    Engine* e = Engine::currentOrNull();
    if (!e || e->config().headless) {
        Log::info("Application: link " + link + " (headless: no browser started)");
        return true;
    }
    return systemOpener()(link);
}

Application::UrlOpener Application::systemOpener() {
    return [](const std::string& url) {
        // The link is one argument of its own and never passes through a shell.
        std::string program = "xdg-open";
        std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            Log::error("Application: could not start xdg-open for " + url + ": " +
                       std::strerror(rc));
            return false;
        }
        // Reap it whenever it ends, without holding up the frame.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    };
}

std::filesystem::path Application::dataFolder() const {
    return dataOverride_ ? *dataOverride_ : DataFolders::dataHome();
}

NetworkReachability Application::reachability() {
    if (reachOverride_) return *reachOverride_;
    if (const char* off = std::getenv("WHISKERFIELD_OFFLINE"); off && std::string_view(off) == "1")
        return NetworkReachability::NotReachable;
    // The splash screen asks every fixed step; the interfaces change far less often.
    double t = steadySeconds();
    if (!lastCheck_ || t - lastCheckAt_ >= 1.0) {
        lastCheck_ = anyInterfaceUp() ? NetworkReachability::ViaLocalAreaNetwork
                                      : NetworkReachability::NotReachable;
        lastCheckAt_ = t;
    }
    return *lastCheck_;
}

RuntimePlatform Application::runtimePlatform() const {
    if (platformOverride_) return *platformOverride_;
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::isMobile(RuntimePlatform p) {
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::string_view Application::platformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
    }
    return "LinuxPlayer";
}

void Application::openURL(std::string_view url) {
    Engine::current().service<Application>().openLink(url);
}
std::filesystem::path Application::persistentDataPath() {
    return Engine::current().service<Application>().dataFolder();
}
std::filesystem::path Application::dataPath() {
    return Engine::current().service<Application>().dataFolder();
}
NetworkReachability Application::internetReachability() {
    return Engine::current().service<Application>().reachability();
}
RuntimePlatform Application::platform() {
    return Engine::current().service<Application>().runtimePlatform();
}
bool Application::isMobilePlatform() {
    return isMobile(platform());
}
bool Application::runInBackground() {
    return Engine::current().service<Application>().runsInBackground();
}
void Application::setRunInBackground(bool run) {
    Engine::current().service<Application>().setRunsInBackground(run);
}
void Application::quit() {
    Engine::current().requestQuit();
}

}  // namespace wf
