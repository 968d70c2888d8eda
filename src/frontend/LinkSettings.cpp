/*
 * Turns a Page value into a web address and hands it to the browser. Each page has a row of
 * strings in one table, and url() tries them in turn until one gives an address. Nothing is
 * cached, so a changed variable or file counts from the next call on.
 */
#include "frontend/LinkSettings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/application/Application.h"
#include "platform/base/Log.h"
#include "platform/reflection/SceneLoader.h"

namespace {

struct PageInfo {
    const char* environment;
    const char* entry;
    const char* fallback;
};

// The enumerator's value is the row index, so the rows must keep the order of Page: Sponsor is 3
// and picks the fourth row. A new page needs its row at the matching place.
const PageInfo& info(LinkSettings::Page page) {
    static const PageInfo pages[] = {
        {"WHISKERFIELD_PRIVACY_URL", "privacy", "https://whiskerfield.example/privacy"},
        {"WHISKERFIELD_STORE_URL", "store", "https://whiskerfield.example/game"},
        {"WHISKERFIELD_DEVELOPER_URL", "developer", "https://whiskerfield.example/games"},
        {"WHISKERFIELD_SPONSOR_URL", "sponsor", "https://whiskerfield.example/friends"},
    };
    return pages[static_cast<int>(page)];
}

}  // namespace

const char* LinkSettings::environmentName(Page page) {
    return info(page).environment;
}

const char* LinkSettings::fileEntry(Page page) {
    return info(page).entry;
}

std::string LinkSettings::url(Page page) {
    const PageInfo& p = info(page);
    // A variable that is set but empty counts as unset.
    if (const char* v = std::getenv(p.environment); v && *v) return v;
    auto file = wf::Application::persistentDataPath() / "links.json";
    std::error_code ec;
    // The error_code overload makes a failed check read as "no file" instead of throwing.
    if (std::filesystem::is_regular_file(file, ec)) {
        std::string error;
        // A file that cannot be read is logged; a missing entry, or one that is not a string,
        // falls through to the fallback silently.
        auto j = wf::SceneLoader::readFile(file, error);
        if (!j)
            wf::Log::warning("Links: " + error);
        else if (j->is_object() && j->contains(p.entry) && (*j)[p.entry].is_string())
            return (*j)[p.entry].get<std::string>();
    }
    return p.fallback;
}

void LinkSettings::open(Page page) {
    wf::Application::openURL(url(page));
}
