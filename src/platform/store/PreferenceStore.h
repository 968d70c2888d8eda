#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wf {

// Persistent key -> value table (32-bit int or string per key) that survives restarts.
//
// Backed by SQLite in WAL mode; every write is committed and synced before the call returns, so a
// write that returned survives the process being killed and the machine losing power. Reads never
// touch the disk: the whole table is cached at open. Safe to call from any thread (one lock around
// cache and connection).
//
// One store writes a file at a time: the first to open it holds "<file>.lock" until it closes.
// Any later opener (a second game, the prefs tool) reads the file but does not write it, and says
// so, until the holder has closed; it then saves the keys it changed meanwhile, except those the
// holder changed too, which keep the holder's value.
//
// When the file can be read but not written (a permission, a read-only folder, a full disk, a lock
// held by another program), the store keeps the file where it is, reads what it can, says that the
// session's progress is not being saved, keeps the session's writes in memory and tries again on a
// later write (at most every few seconds) and when it closes.
class PreferenceStore {
public:
    struct Entry {
        std::string key;
        bool isInt = false;
        int intValue = 0;
        std::string stringValue;
    };

    // Opens (or creates) the store at `file`. Never fails: a damaged file is moved aside and a
    // fresh store started with every row that could still be read from it; a file that cannot be
    // written is read and left in place (see above); if the folder cannot be made at all, the
    // store lives in memory only and path() is empty.
    static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& file);
    // A store that is never saved (tools, tests, and the fallback when the disk fails).
    static std::unique_ptr<PreferenceStore> openInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // 0 when the key is absent or holds a string.
    int getInt(std::string_view key) const;
    // "" when the key is absent or holds an int.
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    // Either write replaces the key's value and its kind.
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    void deleteAll();

    // Every key, sorted bytewise by key (for the prefs tool).
    std::vector<Entry> entries() const;
    // The file behind the store; empty when it lives in memory only.
    std::filesystem::path path() const { return path_; }
    // True while writes reach the file (false for a store in memory only).
    bool saving() const;
    // Why writes do not reach the file now; empty while they do or for a store in memory.
    std::string notSavingReason() const;
    // Tries now to start saving again (writes try by themselves every few seconds); true when
    // the store saves. Never succeeds for a file written by a newer version of the game.
    bool retrySaving();

private:
    struct Value {
        bool isInt = false;
        int intValue = 0;
        std::string stringValue;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PreferenceStore() = default;

    // Binds `key`, runs the upsert whose value is already bound; true when it committed.
    bool commitUpsert(std::string_view key);
    void logWriteFailure(std::string_view key) const;
    Value& cacheSlot(std::string_view key);

    // Takes the lock and a writing connection; false (and `why`) when the file cannot be written.
    bool attach(std::string& why);
    // The first attach of open(); logs and falls back as the class comment says.
    void attachAtOpen();
    // Reading only: fills the cache with what the file holds and remembers it as the baseline.
    void readOnly(const std::string& why, bool retry);
    // retrySaving() with the mutex held.
    bool retryLocked();
    // A write while not saving: kept in memory, remembered for the next attach.
    void noteUnsaved(std::string_view key);
    void maybeRetry();
    void releaseConnection();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    int lockFd_ = -1;

    // While not saving: why, whether trying again can help, when next, what the file held when
    // reading it, and what this session changed since (all keys, when it deleted them all).
    std::string notSaving_;
    bool retry_ = false;
    std::chrono::steady_clock::time_point nextRetry_{};
    Cache baseline_;
    std::set<std::string, std::less<>> unsaved_;
    bool unsavedWipe_ = false;

    mutable std::mutex mutex_;
    Cache cache_;
};

}  // namespace wf
