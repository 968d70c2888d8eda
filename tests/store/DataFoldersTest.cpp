/*
 * Checks which path DataFolders::storeFile picks as the override, WHISKERFIELD_DATA_DIR,
 * XDG_DATA_HOME and HOME are present or missing. Each table row sets the variables through an
 * EnvGuard, asks for the path and compares it, and the guard then restores the environment before
 * the next row.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "platform/store/DataFolders.h"

namespace {

using wf::DataFolders;

// Sets or unsets environment variables for one scope and puts the old values back.
class EnvGuard {
public:
    void set(const char* name, const char* value) {
        // Only the first set of a name saves the old value; a second one would otherwise record
        // the test's own value as the one to restore.
        if (!saved_.count(name)) {
            const char* old = getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvGuard() {
        for (auto& [name, value] : saved_) {
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataFolders, StoreFileFollowsOverrideThenEnvironmentThenXdg) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> override;
        const char* dataDirEnv;
        const char* xdg;
        const char* expected;
    };
    // The override and WHISKERFIELD_DATA_DIR name the folder itself, so "/e" gives
    // /e/prefs.sqlite, while the XDG and HOME locations are shared and get a whiskerfield
    // subfolder.
    const Case cases[] = {
        {"override wins", "/o", "/e", "/x", "/o/prefs.sqlite"},
        {"environment next", std::nullopt, "/e", "/x", "/e/prefs.sqlite"},
        {"empty override is no override", "", "/e", "/x", "/e/prefs.sqlite"},
        {"xdg data home", std::nullopt, nullptr, "/x", "/x/whiskerfield/prefs.sqlite"},
        {"empty environment is unset", std::nullopt, "", "/x", "/x/whiskerfield/prefs.sqlite"},
        {"home without xdg", std::nullopt, nullptr, nullptr,
         "/home/cat/.local/share/whiskerfield/prefs.sqlite"},
        {"relative xdg is ignored", std::nullopt, nullptr, "rel",
         "/home/cat/.local/share/whiskerfield/prefs.sqlite"},
    };
    for (const Case& c : cases) {
        EnvGuard env;
        env.set("HOME", "/home/cat");
        env.set("WHISKERFIELD_DATA_DIR", c.dataDirEnv);
        env.set("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataFolders::storeFile(c.override), std::filesystem::path(c.expected)) << c.name;
    }
}

}  // namespace
