#pragma once
#include <string>
#include <string_view>

#include "platform/store/PreferenceStore.h"

namespace wf {

// The game's way to the progress store: every screen reads and writes keys through these calls.
// They forward to the bound store; with none bound, to a process-wide in-memory store, so a test
// or tool that never binds one still works (and saves nothing).
class Prefs {
public:
    // Makes `store` the one the calls reach; nullptr goes back to the in-memory store. The caller
    // keeps ownership and must unbind before destroying it.
    static void bind(PreferenceStore* store);
    static PreferenceStore& store();

    static int getInt(std::string_view key) { return store().getInt(key); }
    static std::string getString(std::string_view key) { return store().getString(key); }
    static void setInt(std::string_view key, int value) { store().setInt(key, value); }
    static void setString(std::string_view key, std::string_view value) {
        store().setString(key, value);
    }
    static bool hasKey(std::string_view key) { return store().hasKey(key); }
    static void deleteAll() { store().deleteAll(); }
};

}  // namespace wf
