/*
 * Exercises the static Application calls against an Engine built in the test: opening links,
 * reachability, platform identity, data folders and quitting. The calls take their answers from
 * the engine's Application service, so a test can set an opener or an override there and watch the
 * static side change. Two tests run the real system opener instead, with PATH pointed at a
 * temporary folder so that no browser can start.
 */
#include "platform/application/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "support/LogMatchers.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

namespace wf {
namespace {

// Sets an environment variable for the length of a test, then puts back what was there.
class EnvVar {
public:
    // Copies the old value before touching the variable, because setenv and unsetenv may
    // invalidate the pointer that getenv returned. A null value means the variable is unset for
    // the scope.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // An empty optional means the variable did not exist, which differs from existing with an
    // empty value, so it is removed rather than set to "".
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Application, OnlyWebLinksReachTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    // Shell characters in a path or query are accepted; links are refused for their scheme, a
    // missing or malformed host, a bad port, whitespace, control or invisible characters, and
    // broken UTF-8. Ports 0 and 65536 sit just outside the range 1 to 65535. When adding byte
    // escapes, remember that \x swallows the hex digits that follow it, so the next character must
    // not be 0-9 or a-f.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Store?id=1&x=$(y);z", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nx", false},
        {" https://example.com", false},
        {"-https://example.com", false},
        {"https://play.example.com:8443/store?id=cat#top", true},
        {"https://user@example.com/x", true},
        {"https://[2001:db8::1]:443/x", true},
        {"https://192.0.2.7/x", true},
        {"https://example.com./x", true},
        {"https://example.com/caf\xC3\xA9", true},  // a path may carry UTF-8
        {"https://?q=1", false},
        {"https://#top", false},
        {"https://:443/x", false},
        {"https://@/x", false},
        {"https://user@/x", false},
        {"https://example.com:0/x", false},
        {"https://example.com:65536/x", false},
        {"https://example.com:44a/x", false},
        {"https://[2001:db8::1/x", false},
        {"https://ex_ample.com", false},
        {"https://-example.com", false},
        {"https://example..com", false},
        {"https://exa\xC2\xA0mple.com", false},              // no-break space
        {"https://example.com/\xE3\x80\x80x", false},        // ideographic space
        {"https://example.com/\xE2\x80\x8Bx", false},        // zero-width space
        {"https://example.com/\xE2\x80\xAEgnp.exe", false},  // right-to-left override
        {"https://example.com/\xE2\x81\xA6x", false},        // left-to-right isolate
        {"https://example.com/\xC2\x85", false},             // next line (C1 control)
        {"https://example.com/\xFF", false},                 // not UTF-8
        {"https://example.com/\xC0\xAF", false},             // overlong '/'
        {"https://example.com/\xED\xA0\x80", false},         // a lone surrogate
        {"https://example.com/\xE2\x80", false},             // cut short
        {"https://example.com/\x7F", false},
    };
    for (const Case& c : cases) {
        // A fresh engine for each link keeps openedLinks from carrying over what an earlier case
        // opened.
        Engine engine;
        LogCapture log;
        std::vector<std::string> handed;
        engine.service<wf::Application>().setUrlOpener([&](const std::string& url) {
            handed.push_back(url);
            return true;
        });
        Application::openURL(c.url);
        if (c.opened) {
            EXPECT_EQ(handed, std::vector<std::string>{c.url}) << c.url;
            EXPECT_EQ(engine.service<wf::Application>().openedLinks(),
                      std::vector<std::string>{c.url});
        } else {
            // A refusal must show in both places: the opener is not called and the link is not
            // recorded as opened.
            EXPECT_TRUE(handed.empty()) << c.url;
            EXPECT_TRUE(engine.service<wf::Application>().openedLinks().empty()) << c.url;
            EXPECT_THAT(log, HasLine("Application: only http and https links are opened, not '" +
                                     std::string(c.url) + "'"))
                << c.url;
        }
    }
}

TEST(Application, AHeadlessEngineRecordsAndLogsLinksWithoutABrowser) {
    test::TempDir dir;
    // With no xdg-open to be found, one started by mistake would log an error.
    EnvVar path("PATH", dir.path().c_str());
    Engine engine;
    LogCapture log;
    Application::openURL("https://example.com/rate");
    EXPECT_EQ(engine.service<wf::Application>().openedLinks(),
              std::vector<std::string>{"https://example.com/rate"});
    EXPECT_THAT(
        log, HasLine("Application: link https://example.com/rate (headless: no browser started)"));
    EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
}

TEST(Application, TheSystemOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
    test::TempDir dir;
    auto out = dir.path() / "argv.txt";
    // The script writes one argument per line to a .tmp file and then renames it, so argv.txt
    // appears complete or not at all. It calls mv by its full path because PATH will hold just
    // this bin folder.
    auto fake =
        dir.write("bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                      out.string() + ".tmp'\n/bin/mv '" + out.string() + ".tmp' '" +
                                      out.string() + "'\n");
    chmod(fake.c_str(), 0755);
    EnvVar path("PATH", (dir.path() / "bin").c_str());

    // Were a shell to see this link, the semicolon would end the command and the touch commands
    // would create a file named pwned.
    const std::string url = "https://example.com/a;touch pwned?b=$(touch pwned)&c=`id`";
    ASSERT_TRUE(Application::systemOpener()(url));
    // The opener can return while the script is still running, so this waits up to 5 seconds (500
    // times 10 ms) for its output.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    // A single line proves a single argument; a link split at its blanks would print as several.
    EXPECT_EQ(ss.str(), url + "\n");
    // touch would write to the child's working directory, so both likely places are checked.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(Application, AMissingOpenerProgramIsAnError) {
    test::TempDir dir;
    EnvVar path("PATH", dir.path().c_str());
    LogCapture log;
    EXPECT_FALSE(Application::systemOpener()("https://example.com"));
    EXPECT_THAT(
        log, HasLine(HasSubstr("Application: could not start xdg-open for https://example.com")));
}

TEST(Application, ReachabilityFollowsTheOverrideThenTheOfflineSwitch) {
    Engine engine;
    Application& app = engine.service<wf::Application>();
    {
        EnvVar offline("WHISKERFIELD_OFFLINE", "1");
        EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
        // Set while the offline switch is still on, which shows that the override wins over it.
        app.setReachabilityOverride(NetworkReachability::ViaCarrierDataNetwork);
        EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaCarrierDataNetwork);
        app.setReachabilityOverride(std::nullopt);
    }
    EnvVar online("WHISKERFIELD_OFFLINE", nullptr);
    // Whatever this machine has, the answer is one of the two a desktop can give.
    auto r = Application::internetReachability();
    EXPECT_TRUE(r == NetworkReachability::NotReachable ||
                r == NetworkReachability::ViaLocalAreaNetwork);
}

TEST(Application, PlatformIdentityAndItsOverride) {
    Engine engine;
    EXPECT_EQ(Application::platformName(Application::platform()), "LinuxPlayer");
    EXPECT_FALSE(Application::isMobilePlatform());
    engine.service<wf::Application>().setPlatformOverride(RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(Application::platformName(Application::platform()), "IPhonePlayer");
}

TEST(Application, DataFoldersFollowXdgAndTheOverride) {
    EnvVar xdg("XDG_DATA_HOME", "/tmp/wf-xdg-home");
    Engine engine;
    EXPECT_EQ(Application::persistentDataPath(),
              std::filesystem::path("/tmp/wf-xdg-home/whiskerfield"));
    EXPECT_EQ(Application::dataPath(), Application::persistentDataPath());
    // The override is taken as it stands, without a whiskerfield folder added beneath it.
    engine.service<wf::Application>().setDataFolderOverride("/tmp/elsewhere");
    EXPECT_EQ(Application::persistentDataPath(), std::filesystem::path("/tmp/elsewhere"));
}

TEST(Application, QuitEndsTheRunAfterTheFrame) {
    Engine engine;
    EXPECT_FALSE(Application::runInBackground());
    Application::setRunInBackground(true);
    EXPECT_TRUE(Application::runInBackground());
    Application::quit();
    EXPECT_TRUE(engine.quitRequested());
    // Quitting was asked for before a first frame, so none of the ten runs and the count stays 0.
    engine.runFrames(10);
    EXPECT_EQ(engine.time().frameCount, 0);
}

}  // namespace
}  // namespace wf
