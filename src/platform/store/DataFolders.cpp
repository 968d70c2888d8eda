#include "platform/store/DataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace wf {
namespace {

// Empty when unset or set to "", which the environment conventions treat alike.
std::string_view env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

std::filesystem::path homeFolder() {
    if (auto home = env("HOME"); !home.empty()) return home;
    // Services and sandboxes may run without HOME; the password database still knows.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::filesystem::path DataFolders::dataHome() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    std::filesystem::path xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return xdg / "whiskerfield";
    return homeFolder() / ".local" / "share" / "whiskerfield";
}

std::filesystem::path DataFolders::storeFile(std::optional<std::filesystem::path> dataDirOverride) {
    constexpr const char* kFileName = "prefs.sqlite";
    if (dataDirOverride && !dataDirOverride->empty()) return *dataDirOverride / kFileName;
    if (auto dir = env("WHISKERFIELD_DATA_DIR"); !dir.empty()) {
        return std::filesystem::path(dir) / kFileName;
    }
    return dataHome() / kFileName;
}

}  // namespace wf
