#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace wf {

// Persistent key -> value table (32-bit int or string per key) that survives restarts.
//
// Backed by SQLite in WAL mode; every write is committed before the call returns, so a write that
// returned survives the process being killed. Reads never touch the disk: the whole table is
// cached at open. Safe to call from any thread (one lock around cache and connection).
class PreferenceStore {
public:
    struct Entry {
        std::string key;
        bool isInt = false;
        int intValue = 0;
        std::string stringValue;
    };

    // Opens (or creates) the store at `file`. Never fails: a damaged file is moved aside and a
    // fresh store started; if the disk cannot be used at all, the store lives in memory only.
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

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    mutable std::mutex mutex_;
    Cache cache_;
};

}  // namespace wf
