/*
 * Checks how ad settings are put together from defaults, a JSON file and environment variables,
 * and what is reported when a value does not read. The first test feeds text straight to
 * applyFile; the others go through configure, which takes the data folder's ads.json or forgets
 * it, and then current, which lays the environment over that. What configure sets outlives a test,
 * so it is called with std::nullopt to get back to plain defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/adsdk/AdSettings.h"
#include "platform/base/Log.h"
#include "support/LogMatchers.h"
#include "support/TempDir.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

namespace {

using wf::adsdk::AdSettings;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // setenv copies both strings, but name_ keeps the caller's pointer, so pass a literal or
    // something that outlives the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(name_); }

private:
    const char* name_;
};

TEST(AdSettingsTest, AFileSetsWhatReadsAndNamesWhatDoesNot) {
    // A bad key makes applyFile return false without undoing its neighbours: with "seconds"
    // unreadable, delay_ms still becomes 250. The value 4294967546 is 2^32 + 250, which would pass
    // for 250 if it were cut to 32 bits.
    struct Case {
        std::string text;
        bool ok;
        const char* error;
        int delayMs;
        std::string rewardedId;
    } cases[] = {
        {R"({"delay_ms": 250, "rewarded_id": "my/rewarded", "show": "skipped"})", true, "", 250,
         "my/rewarded"},
        {R"({"delay_ms": 250, "seconds": 0})", false, "\"seconds\" does not read", 250,
         "test/rewarded"},
        {R"({"delay_ms": "soon", "rewarded_id": "my/rewarded"})", false,
         "\"delay_ms\" does not read", 0, "my/rewarded"},
        {R"({"rewarded_id": "two words"})", false, "\"rewarded_id\" does not read", 0,
         "test/rewarded"},
        {R"({"colour": "red"})", false, "\"colour\" does not read", 0, "test/rewarded"},
        {R"([1, 2])", false, "not a JSON object", 0, "test/rewarded"},
        {R"({"delay_ms": )", false, "not a JSON object", 0, "test/rewarded"},
        {R"({"delay_ms": 4294967546})", false, "\"delay_ms\" does not read", 0, "test/rewarded"},
        // The parser would stop at a NUL byte and drop what follows it without a word.
        {std::string(R"({"delay_ms": 250})") + '\0' + R"({"rewarded_id": "my/rewarded"})", false,
         "not a JSON object (it holds a NUL byte)", 0, "test/rewarded"},
        {std::string(R"({"delay_ms": 250)") + '\0' + "}", false,
         "not a JSON object (it holds a NUL byte)", 0, "test/rewarded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.c_str());
        AdSettings s;
        std::string error;
        EXPECT_EQ(AdSettings::applyFile(c.text, s, error), c.ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(s.delayMs, c.delayMs);
        EXPECT_EQ(s.rewardedId, c.rewardedId);
    }
}

TEST(AdSettingsTest, TheEnvironmentWinsOverTheDataFolderFileKeyByKey) {
    wf::test::TempDir dir;
    dir.write("ads.json", R"({"initialised": true, "fill": false, "keyword": "kittens"})");
    AdSettings::configure(dir.path());
    AdSettings fromFile = AdSettings::current();
    EXPECT_TRUE(fromFile.initialises);
    EXPECT_FALSE(fromFile.fill);
    EXPECT_EQ(fromFile.keyword, "kittens");
    {
        // The file says false for fill and the variable says 1, which wins; keyword has no
        // variable here and still comes from the file.
        ScopedEnv fill("WHISKERFIELD_ADS_FILL", "1");
        ScopedEnv started("WHISKERFIELD_ADS_INITIALISED", "yes");  // only "1" starts it
        AdSettings s = AdSettings::current();
        EXPECT_TRUE(s.fill);
        EXPECT_FALSE(s.initialises);
        EXPECT_EQ(s.keyword, "kittens");
    }
    AdSettings::configure(std::nullopt);
    EXPECT_FALSE(AdSettings::current().initialises) << "forgetting the file restores the defaults";
}

TEST(AdSettingsTest, AValueThatDoesNotReadKeepsTheDefaultAndIsReportedOnce) {
    AdSettings::configure(std::nullopt);
    // Must be in place before the first read, because the warnings do not come again.
    wf::LogCapture log;
    ScopedEnv delay("WHISKERFIELD_ADS_DELAY_MS", "-5");
    ScopedEnv id("WHISKERFIELD_ADS_GAME_ID", "game id with blanks");
    // Three reads with two bad variables must give two warnings, not six.
    for (int i = 0; i < 3; ++i) {
        AdSettings s = AdSettings::current();
        EXPECT_EQ(s.delayMs, 0);
        EXPECT_EQ(s.gameId, "");
    }
    EXPECT_EQ(log.countLevel(wf::LogLevel::Warning), 2);
    EXPECT_THAT(log, HasLine(HasSubstr("WHISKERFIELD_ADS_DELAY_MS='-5' does not read")));
    EXPECT_THAT(log, HasLine(HasSubstr("WHISKERFIELD_ADS_GAME_ID is not an identifier")));
}

TEST(AdSettingsTest, AnOversizedOrOddSettingsFileIsIgnored) {
    wf::test::TempDir dir;
    // 71680 spaces, past the limit of 65536 bytes.
    dir.write("ads.json", std::string(70 * 1024, ' '));
    wf::LogCapture log;
    AdSettings::configure(dir.path());
    EXPECT_THAT(log, HasLine(HasSubstr("is larger than 64 KiB; ignored")));
    // The file has to go first, since a directory cannot be created over it.
    std::filesystem::remove(dir / "ads.json");
    std::filesystem::create_directory(dir / "ads.json");
    AdSettings::configure(dir.path());
    EXPECT_THAT(log, HasLine(HasSubstr("is not a regular file; ignored")));
    EXPECT_EQ(AdSettings::current().delayMs, 0);
    AdSettings::configure(std::nullopt);
}

}  // namespace
