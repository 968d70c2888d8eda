// The engine services' process-wide values (the progress store binding, the ad networks and
// what they put on screen), for every ProcessGuard.
#include <cstdint>
#include <string>

#include "platform/adsdk/AdDisplay.h"
#include "platform/adsdk/AdSettings.h"
#include "platform/adsdk/PlacementAdNetwork.h"
#include "platform/adsdk/UnitAdNetwork.h"
#include "platform/store/Prefs.h"
#include "support/ProcessGuard.h"

namespace wf::test {
namespace {

using adsdk::AdSettings;

std::string settingsText(const AdSettings& s) {
    return std::string(s.initialises ? "initialises" : "refuses") +
           " show=" + std::to_string(static_cast<int>(s.showOutcome)) +
           " fill=" + (s.fill ? "1" : "0") +
           " answers=" + std::to_string(static_cast<int>(s.answers)) +
           " delay_ms=" + std::to_string(s.delayMs) + " seconds=" + std::to_string(s.adSeconds) +
           " game_id=" + s.gameId + " " + s.androidGameId + " " + s.iosGameId + " " + s.bannerId +
           " " + s.interstitialId + " " + s.rewardedId + " " + s.appOpenId + " " + s.keyword;
}

// The store Prefs reaches when nothing is bound: the one it reaches before any test binds one.
PreferenceStore* const inMemory = &Prefs::store();

std::string entriesText(const PreferenceStore& store) {
    std::string out;
    for (const auto& e : store.entries())
        out +=
            e.key + "=" + (e.isInt ? std::to_string(e.intValue) : '"' + e.stringValue + '"') + " ";
    return out.empty() ? "empty" : out;
}

[[maybe_unused]] const bool registered = [] {
    ProcessGuard::watch({"Prefs binding",
                         [] {
                             PreferenceStore* s = &Prefs::store();
                             return s == inMemory
                                        ? std::string("the in-memory store")
                                        : "the store at " + s->path().string() + " (" +
                                              std::to_string(reinterpret_cast<std::uintptr_t>(s)) +
                                              ")";
                         },
                         [] {
                             return std::function<void()>([saved = &Prefs::store()] {
                                 Prefs::bind(saved == inMemory ? nullptr : saved);
                             });
                         }});
    // What tests write with no store bound stays for the next one.
    ProcessGuard::watch({"Prefs in-memory store", [] { return entriesText(*inMemory); },
                         [] {
                             return std::function<void()>([saved = inMemory->entries()] {
                                 inMemory->deleteAll();
                                 for (const auto& e : saved) {
                                     if (e.isInt)
                                         inMemory->setInt(e.key, e.intValue);
                                     else
                                         inMemory->setString(e.key, e.stringValue);
                                 }
                             });
                         }});
    // The networks cannot be put back into an arbitrary state: they go back to a fresh
    // process's (not initialised, the settings file forgotten, no test settings, nothing on its
    // way), which is how every test finds them.
    auto freshNetworks = [] {
        return std::function<void()>([] {
            adsdk::PlacementAdNetwork::instance().reset();
            adsdk::UnitAdNetwork::instance().reset();
            AdSettings::configure(std::nullopt);
        });
    };
    ProcessGuard::watch({"PlacementAdNetwork",
                         [] {
                             auto& n = adsdk::PlacementAdNetwork::instance();
                             return std::string(n.isInitialized() ? "initialised" : "fresh") +
                                    (n.bannerShown() ? ", banner shown" : "") + "; " +
                                    settingsText(n.settings());
                         },
                         freshNetworks});
    ProcessGuard::watch({"UnitAdNetwork",
                         [] {
                             auto& n = adsdk::UnitAdNetwork::instance();
                             return std::string(n.isInitialized() ? "initialised" : "fresh") +
                                    "; " + settingsText(n.settings());
                         },
                         freshNetworks});
    ProcessGuard::watch(
        {"AdDisplay",
         [] {
             auto& d = adsdk::AdDisplay::global();
             return std::string(d.attached() ? "attached" : "detached") +
                    (d.showing() ? ", an advert up" : "") + ", " +
                    std::to_string(d.banners().size()) + " banners";
         },
         [] { return std::function<void()>([] { adsdk::AdDisplay::global().clear(); }); }});
    return true;
}();

}  // namespace
}  // namespace wf::test
