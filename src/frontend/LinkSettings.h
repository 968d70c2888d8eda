#pragma once
#include <string>

// The outside pages the menus open. Each address is a setting: an environment variable, else
// the entry of the same name in "links.json" in the game's data folder, else the game's own page.
// Whatever the setting holds, only http and https links reach the browser.
class LinkSettings {
public:
    enum class Page { Privacy, Store, Developer, Sponsor };

    // The address for a page as the settings give it now.
    static std::string url(Page page);
    // Opens the page in the browser without a shell; a refused address is logged.
    static void open(Page page);

    // The environment variable and the links.json entry of a page.
    static const char* environmentName(Page page);
    static const char* fileEntry(Page page);
};
