/*
 * Builds ad settings in layers: the defaults of AdSettings, then the text of ads.json, then the
 * environment, with the later layer winning. configure() reads the file and keeps its text behind
 * a mutex; current() copies that text and applies it afresh at each call, and fromEnvironment()
 * leaves the file out. Apart from the "initialised" variable, values go through applyValue(),
 * which leaves a setting as it was when its value does not read.
 */
#include "platform/adsdk/AdSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/base/Log.h"

namespace wf::adsdk {
namespace {

constexpr const char* kFileName = "ads.json";
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxIdLength = 200;

struct FileState {
    std::mutex mutex;
    // nullopt means there is no file to apply. An empty file is different: its text is parsed and
    // reported as not a JSON object.
    std::optional<std::string> text;  // the file as read at configure()
    std::filesystem::path path;
    std::set<std::string> reported;
};

FileState& fileState() {
    static FileState state;
    return state;
}

// One warning per key and source for the whole run: settings are read at every request.
void reportOnce(const std::string& where, const std::string& what) {
    FileState& f = fileState();
    {
        // The inner block releases the lock before the warning is written, so logging does not run
        // under it. insert() tells whether the key is new.
        std::lock_guard lock(f.mutex);
        if (!f.reported.insert(where).second) return;
    }
    Log::warning("Ad settings: " + what);
}

// Unset and empty variables both come back as an empty view. The view points into the
// environment's own storage, so it must be used before the environment changes.
std::string_view env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

std::optional<AdSettings::ShowOutcome> outcomeOf(std::string_view s) {
    if (s == "completed") return AdSettings::ShowOutcome::Completed;
    if (s == "skipped") return AdSettings::ShowOutcome::Skipped;
    if (s == "unknown") return AdSettings::ShowOutcome::Unknown;
    if (s == "failed") return AdSettings::ShowOutcome::Failed;
    return std::nullopt;
}

std::optional<AdSettings::Answers> answersOf(std::string_view s) {
    if (s == "once") return AdSettings::Answers::Once;
    if (s == "never") return AdSettings::Answers::Never;
    if (s == "twice") return AdSettings::Answers::Twice;
    return std::nullopt;
}

// The whole text must be a number from lo to hi, both included. For 1 to 120, "30" gives 30, "30s"
// leaves a character unread and "121" is out of range, so both give nullopt; a number too large
// for int fails through ec.
std::optional<int> intIn(std::string_view s, int lo, int hi) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

// Identifiers go into log lines and requests: printable ASCII without blanks, bounded.
bool validId(std::string_view s) {
    // Empty text passes, so an empty string in the file does replace an identifier; empty
    // variables are skipped before they get here.
    if (s.size() > kMaxIdLength) return false;
    for (unsigned char c : s)
        if (c <= ' ' || c >= 0x7f) return false;
    return true;
}

// Ties a file key and an environment variable to the member they both write. A row in kIds is
// enough for applyValue() and applyEnvironment() to handle a further identifier.
struct IdField {
    const char* key;
    const char* variable;
    std::string AdSettings::*field;
};
constexpr IdField kIds[] = {
    {"game_id", "WHISKERFIELD_ADS_GAME_ID", &AdSettings::gameId},
    {"android_game_id", "WHISKERFIELD_ADS_ANDROID_GAME_ID", &AdSettings::androidGameId},
    {"ios_game_id", "WHISKERFIELD_ADS_IOS_GAME_ID", &AdSettings::iosGameId},
    {"banner_id", "WHISKERFIELD_ADS_BANNER_ID", &AdSettings::bannerId},
    {"interstitial_id", "WHISKERFIELD_ADS_INTERSTITIAL_ID", &AdSettings::interstitialId},
    {"rewarded_id", "WHISKERFIELD_ADS_REWARDED_ID", &AdSettings::rewardedId},
    {"app_open_id", "WHISKERFIELD_ADS_APP_OPEN_ID", &AdSettings::appOpenId},
    {"keyword", "WHISKERFIELD_ADS_KEYWORD", &AdSettings::keyword},
};

// Applies one textual value by key; false when it does not read.
bool applyValue(std::string_view key, std::string_view value, AdSettings& s) {
    if (key == "initialised") {
        // Covers JSON booleans, which applyFile() spells out as words, and the integers 1 and 0.
        // Other text, such as "yes", is refused before the member is touched.
        if (value != "1" && value != "0" && value != "true" && value != "false") return false;
        s.initialises = value == "1" || value == "true";
    } else if (key == "fill") {
        if (value != "1" && value != "0" && value != "true" && value != "false") return false;
        s.fill = value == "1" || value == "true";
    } else if (key == "show") {
        auto o = outcomeOf(value);
        if (!o) return false;
        s.showOutcome = *o;
    } else if (key == "answers") {
        auto a = answersOf(value);
        if (!a) return false;
        s.answers = *a;
    } else if (key == "delay_ms") {
        // Values outside the range are refused, not clamped: 60001 leaves delayMs as it was.
        auto v = intIn(value, 0, 60000);
        if (!v) return false;
        s.delayMs = *v;
    } else if (key == "seconds") {
        auto v = intIn(value, 1, 120);
        if (!v) return false;
        s.adSeconds = *v;
    } else {
        // Keys not matched above are looked up among the identifiers. An unknown key returns false
        // just like a bad value, so a misspelt entry in the file is reported as well.
        for (const IdField& f : kIds) {
            if (key != f.key) continue;
            if (!validId(value)) return false;
            s.*f.field = std::string(value);
            return true;
        }
        return false;
    }
    return true;
}

}  // namespace

bool AdSettings::applyFile(const std::string& text, AdSettings& into, std::string& error) {
    // The parser stops at a NUL byte: what follows it would be dropped without a word.
    if (text.find('\0') != std::string::npos) {
        error = "not a JSON object (it holds a NUL byte)";
        return false;
    }
    // With exceptions off, a syntax error yields a discarded value, which the is_object() test
    // rejects along with arrays and plain values.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    bool ok = true;
    for (auto& [key, v] : doc.items()) {
        // Each entry becomes text so that the file and the environment share applyValue(): 250
        // turns into "250" and true into "true". Fractions, nulls, arrays and nested objects
        // become a control character that applyValue() refuses for each key.
        std::string value;
        if (v.is_string())
            value = v.get<std::string>();
        else if (v.is_boolean())
            value = v.get<bool>() ? "true" : "false";
        else if (v.is_number_integer())
            value = v.dump();
        else
            value = "\x01";  // reads as nothing valid
        // A bad entry does not end the loop: the good ones around it still reach `into`, so false
        // means "at least one failed", not "nothing applied". The error names the first failure
        // met.
        if (!applyValue(key, value, into)) {
            if (ok) error = "\"" + key + "\" does not read";
            ok = false;
        }
    }
    return ok;
}

namespace {

// The environment over `s`, variable by variable; unset or empty variables leave it.
void applyEnvironment(AdSettings& s) {
    struct Var {
        const char* key;
        const char* variable;
    } vars[] = {{"initialised", "WHISKERFIELD_ADS_INITIALISED"},
                {"show", "WHISKERFIELD_ADS_SHOW"},
                {"fill", "WHISKERFIELD_ADS_FILL"},
                {"answers", "WHISKERFIELD_ADS_ANSWERS"},
                {"delay_ms", "WHISKERFIELD_ADS_DELAY_MS"},
                {"seconds", "WHISKERFIELD_ADS_SECONDS"}};
    for (const Var& v : vars) {
        std::string_view value = env(v.variable);
        if (value.empty()) continue;
        // Only "1" starts the placement network: any other word refuses, as an unset one does.
        if (std::string_view(v.key) == "initialised") {
            // A variable that is set decides either way: "true", which the file accepts, gives
            // false here, even over a file that said true.
            s.initialises = value == "1";
            continue;
        }
        // A refused value leaves what the defaults or the file had set. The "env:" prefix keeps
        // these reports apart from the "file" one, and the quoted text is cut at 40 characters.
        if (!applyValue(v.key, value, s))
            reportOnce(std::string("env:") + v.variable, std::string(v.variable) + "='" +
                                                             std::string(value.substr(0, 40)) +
                                                             "' does not read; the default stays");
    }
    for (const IdField& f : kIds) {
        std::string_view value = env(f.variable);
        if (value.empty()) continue;
        // The report names the variable but leaves out the rejected text, which may hold control
        // characters.
        if (!applyValue(f.key, value, s))
            reportOnce(std::string("env:") + f.variable,
                       std::string(f.variable) +
                           " is not an identifier (printable, no blanks, at most 200 "
                           "characters); the default stays");
    }
}

}  // namespace

// Takes no account of the file, even when configure() has read one.
AdSettings AdSettings::fromEnvironment() {
    AdSettings s;
    applyEnvironment(s);
    return s;
}

AdSettings AdSettings::current() {
    AdSettings s;
    FileState& f = fileState();
    std::optional<std::string> text;
    std::filesystem::path path;
    {
        // Only the copying happens under the lock. reportOnce() takes the same mutex, which is not
        // recursive, so calling it with the lock still held would block the thread on itself.
        std::lock_guard lock(f.mutex);
        text = f.text;
        path = f.path;
    }
    if (text) {
        std::string error;
        // applyFile() runs at every call, but its complaint is logged under the one key "file", so
        // it does not repeat until configure() clears the reports.
        if (!applyFile(*text, s, error))
            reportOnce("file", path.string() + ": " + error + "; its other settings apply");
    }
    // Has to come last for the environment to win: with "fill" false in the file and "1" in its
    // variable, fill ends up true.
    applyEnvironment(s);
    return s;
}

// Replaces the kept text even when there is nothing to read: without a folder, or with a missing
// or ignored file, current() works from the defaults and the environment. An edited file counts
// only after another call.
void AdSettings::configure(std::optional<std::filesystem::path> dataFolder) {
    FileState& f = fileState();
    std::optional<std::string> text;
    std::filesystem::path path;
    if (dataFolder) {
        path = *dataFolder / kFileName;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            auto size = std::filesystem::file_size(path, ec);
            // A size that cannot be read is treated like one that is too large. A file of exactly
            // 65536 bytes still passes.
            if (ec || size > kMaxFileBytes) {
                Log::warning("Ad settings: " + path.string() + " is larger than 64 KiB; ignored");
            } else {
                std::ifstream in(path, std::ios::binary);
                std::ostringstream all;
                all << in.rdbuf();
                text = all.str();
            }
        } else if (std::filesystem::exists(path, ec)) {
            Log::warning("Ad settings: " + path.string() + " is not a regular file; ignored");
        }
    }
    // Locked only after the reading is done, so a slow disk does not hold up current() on another
    // thread. Text and path change together, which keeps a report from naming the wrong file.
    std::lock_guard lock(f.mutex);
    f.text = std::move(text);
    f.path = std::move(path);
    // Forgets the reports on variables too, so a value that still does not read is logged once
    // more.
    f.reported.clear();
}

}  // namespace wf::adsdk
