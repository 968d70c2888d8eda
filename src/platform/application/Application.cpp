/*
 * Opens web links and tells the game about the platform, the network and its data folder. The
 * static functions for game code forward to the current engine, and those that ask about
 * surroundings reach its Application service, where an override, if set, wins over what the system
 * reports. A link is checked, then recorded, then handed to the replaced opener, to the log when
 * headless, or to a spawned xdg-open. The helpers ahead of the class code take links apart
 * strictly and look at the network interfaces.
 */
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
#include <optional>
#include <string>
#include <thread>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/store/DataFolders.h"

extern char** environ;

namespace wf {
namespace {

// Only `s` is lowered, so the prefix must be given in lower case. The cast is needed because
// tolower is undefined for negative char values.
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
        // An entry may come without an address, so the pointer is tested before the family is
        // read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        int family = a->ifa_addr->sa_family;
        // Only an IPv4 or IPv6 address counts; a card that is up but has neither leaves the search
        // running.
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

// One code point of UTF-8 at the front of `s`, strictly (no overlong forms, no surrogates);
// nullopt when the bytes are not UTF-8. Advances `s` past it.
std::optional<char32_t> nextCodePoint(std::string_view& s) {
    // `s` must not be empty, since the lead byte is read before any length is checked.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(0);
    // Bytes 0x80 to 0xC1 and those above 0xF4 get length 0: they are continuation bytes, leads of
    // overlong two-byte forms, or leads of values past 0x10FFFF.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || s.size() < length) return std::nullopt;
    // Masks off the length bits of the lead. For E2 82 AC the mask is 0xFF >> 4 = 0x0F, so cp goes
    // from 2 to 0x82 to 0x20AC.
    char32_t cp = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // The smallest value that needs each length, indexed by length. E0 80 AF would decode to 0x2F,
    // a '/', but three bytes must give at least 0x800, so it is refused.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    s.remove_prefix(length);
    return cp;
}

// Blanks, controls and the marks that reorder text, which can make a link look like another.
bool isHiddenOrBlank(char32_t c) {
    if (c <= 0x20 || (c >= 0x7F && c <= 0xA0)) return true;  // controls, space, NEL, NBSP
    // The last range holds the typographic spaces, the zero-width characters and the left-to-right
    // and right-to-left marks.
    if (c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F)) return true;
    if (c >= 0x2028 && c <= 0x202F) return true;  // line/paragraph breaks, embeddings, NNBSP
    if (c == 0x205F || (c >= 0x2060 && c <= 0x206F)) return true;  // isolates and invisibles
    return c == 0x061C || c == 0x3000 || c == 0xFEFF;
}

// Broken UTF-8 fails as well. Letters of other scripts pass here, but isHost takes only ASCII, so
// they can stand in the path, the query or the user part and not in the host.
bool allCharactersPrintable(std::string_view s) {
    while (!s.empty()) {
        auto c = nextCodePoint(s);
        if (!c || isHiddenOrBlank(*c)) return false;
    }
    return true;
}

bool isPort(std::string_view port) {
    if (port.empty()) return true;  // "host:" means the scheme's port
    // Five digits at most keep the value within 99999, so stoi below can neither throw nor
    // overflow.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    int value = std::stoi(std::string(port));
    return value >= 1 && value <= 65535;
}

// A name of dot-separated labels of letters, digits and '-' (an IPv4 address is one), or an
// IPv6 address in brackets. Names in other scripts are written in their ASCII form.
bool isHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {
        // For a lone '[' the length wraps round; substr cuts it to an empty view, and the test for
        // the closing bracket then fails.
        std::string_view inner = host.substr(1, host.size() - 2);
        return host.back() == ']' && inner.find(':') != std::string_view::npos &&
               inner.find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
    }
    if (host.size() > 1 && host.back() == '.') host.remove_suffix(1);  // "example.com." is rooted
    // The limits of DNS: 253 characters for a name, 63 for a label. Only one trailing dot was
    // dropped, so "a.." still ends in an empty label and is refused, as is "a..b".
    if (host.size() > 253) return false;
    while (true) {
        std::size_t dot = host.find('.');
        std::string_view label = host.substr(0, dot);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char ch : label) {
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-') return false;
        }
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    return true;
}

// The steady clock is not moved by changes to the time of day, so the age of the last network
// check cannot come out negative.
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
    // Covers the whole link and not just the host, because all of it is handed to the opener.
    if (!allCharactersPrintable(url)) return false;

    // The authority runs to the first '/', '?' or '#'; an "@" ends the user part.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' counts, so "a@b@c:80" leaves "c:80" and the host that is checked is the one a
    // browser would contact.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::string_view host = authority, port;
    // An address in brackets has colons of its own, so its port is looked for only after the
    // closing bracket. Without brackets the first colon ends the host, and "host:80:90" then fails
    // on the port "80:90".
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
        if (!port.empty() && !port.starts_with(':')) return false;
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (!port.empty()) {
        port.remove_prefix(1);
        if (!isPort(port)) return false;
    }
    return isHost(host);
}

bool Application::openLink(std::string_view url) {
    if (!isOpenableUrl(url)) {
        Log::error("Application: only http and https links are opened, not '" + std::string(url) +
                   "'");
        return false;
    }
    std::string link(url);
    // Recorded before the opener runs, so a link stays in the list even when opening it fails.
    opened_.push_back(link);
    if (opener_) return opener_(link);
    Engine* e = Engine::currentOrNull();
    // Having no current engine is treated like a headless one: the link is logged and counts as
    // opened.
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
        // The spawn call wants pointers to non-const char and a null at the end. Both strings
        // outlive the call.
        std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Gives the child an empty standard input, so it cannot take input meant for the game's
        // terminal.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        // Looks the program up in PATH and returns the error number itself instead of setting
        // errno. Zero means only that a process was started, not that a browser showed the link.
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
            // An ended child stays a zombie until it is waited for. A signal can interrupt the
            // wait, which is then taken up again.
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
    // Only the exact value "1" switches the network off; with "0" or "yes" the interfaces are
    // still looked at.
    if (const char* off = std::getenv("WHISKERFIELD_OFFLINE"); off && std::string_view(off) == "1")
        return NetworkReachability::NotReachable;
    // The splash screen asks every fixed step; the interfaces change far less often.
    double t = steadySeconds();
    // The first call looks at the interfaces; later ones reuse an answer less than a second old,
    // so a change can show up that much late.
    if (!lastCheck_ || t - lastCheckAt_ >= 1.0) {
        // Whatever kind of interface is up, it is reported as a local network;
        // ViaCarrierDataNetwork can come only from the override.
        lastCheck_ = anyInterfaceUp() ? NetworkReachability::ViaLocalAreaNetwork
                                      : NetworkReachability::NotReachable;
        lastCheckAt_ = t;
    }
    return *lastCheck_;
}

RuntimePlatform Application::runtimePlatform() const {
    // Without an override the answer is fixed when the program is built and is one of the three
    // desktop players, so Android and IPhonePlayer can come only from here.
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
    // Reached only by a value outside the enum, such as one made by a cast.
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
