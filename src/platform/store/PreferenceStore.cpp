#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include "platform/base/Log.h"

namespace wf {
namespace {

// Marks our files so that another program's database is never mistaken for a store ("WFPF").
constexpr int kApplicationId = 0x57465046;
constexpr int kSchemaVersion = 1;

// STRICT keeps each value exactly as bound (a string "5" stays a string); the CHECK keeps hand
// edits from storing a kind or a range the game cannot read.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, "
    "CHECK (typeof(value) = 'text' OR (typeof(value) = 'integer' AND "
    "value BETWEEN -2147483648 AND 2147483647))) STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// How long a write waits for another process (the prefs tool) holding the write lock.
constexpr int kBusyTimeoutMs = 1000;

enum class Outcome { Ok, Damaged, Unusable };

// A store file after the checks: either a ready connection with its rows, or why not.
struct Attempt {
    Outcome outcome = Outcome::Unusable;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    std::vector<PreferenceStore::Entry> rows;

    Attempt() = default;
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;
    ~Attempt() { release(); }

    void release() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(deleteAll);
        sqlite3_close(db);
        upsert = deleteAll = nullptr;
        db = nullptr;
    }

    // Content faults mean the file is not a store we can trust; anything else (locks, memory,
    // permissions) says nothing about the bytes, so the file must be left where it is.
    bool fail(int rc, std::string why) {
        int primary = rc & 0xff;
        outcome = (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? Outcome::Damaged
                                                                          : Outcome::Unusable;
        reason = std::move(why);
        return false;
    }
    bool failSqlite(int rc) { return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)); }
    bool damaged(std::string why) {
        outcome = Outcome::Damaged;
        reason = std::move(why);
        return false;
    }
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql, int* rc) {
        *rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool exec(Attempt& a, const char* sql) {
    int rc = sqlite3_exec(a.db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || a.failSqlite(rc);
}

// Reads the single value of a one-row query such as a pragma.
bool queryText(Attempt& a, const char* sql, std::string* out) {
    int rc = 0;
    Statement st(a.db, sql, &rc);
    if (rc != SQLITE_OK) return a.failSqlite(rc);
    rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st.get(), 0);
        *out = text ? reinterpret_cast<const char*>(text) : "";
        return true;
    }
    if (rc == SQLITE_DONE) {
        out->clear();
        return true;
    }
    return a.failSqlite(rc);
}

bool queryInt(Attempt& a, const char* sql, long long* out) {
    std::string text;
    if (!queryText(a, sql, &text)) return false;
    *out = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

enum class FileKind { Empty, Ours, Foreign };

bool classify(Attempt& a, FileKind* kind) {
    long long appId = 0, version = 0;
    if (!queryInt(a, "PRAGMA application_id", &appId)) return false;
    if (!queryInt(a, "PRAGMA user_version", &version)) return false;

    int rc = 0;
    Statement st(a.db, "SELECT name, sql FROM sqlite_schema", &rc);
    if (rc != SQLITE_OK) return a.failSqlite(rc);
    int objects = 0;
    bool tableMatches = false;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        ++objects;
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        auto sql = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        if (name && sql && std::string_view(name) == "prefs" &&
            std::string_view(sql) == kCreateTable) {
            tableMatches = true;
        }
    }
    if (rc != SQLITE_DONE) return a.failSqlite(rc);

    if (objects == 0 && appId == 0 && version == 0) {
        *kind = FileKind::Empty;
    } else if (appId == kApplicationId && version == kSchemaVersion && tableMatches) {
        *kind = FileKind::Ours;
    } else {
        *kind = FileKind::Foreign;
    }
    return true;
}

bool loadRows(Attempt& a) {
    int rc = 0;
    Statement st(a.db, "SELECT key, value FROM prefs", &rc);
    if (rc != SQLITE_OK) return a.failSqlite(rc);
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        PreferenceStore::Entry e;
        auto key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        e.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
        switch (sqlite3_column_type(st.get(), 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(st.get(), 1);
                if (v < INT32_MIN || v > INT32_MAX) continue;  // only via a bypassed CHECK
                e.isInt = true;
                e.intValue = static_cast<int>(v);
                break;
            }
            case SQLITE_TEXT: {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
                e.stringValue.assign(text ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 1)));
                break;
            }
            default:
                // Left on disk untouched; the game reads the key as absent.
                Log::warning("Preference store: ignoring key '" + e.key +
                             "' whose value is neither an integer nor a string");
                continue;
        }
        a.rows.push_back(std::move(e));
    }
    return rc == SQLITE_DONE || a.failSqlite(rc);
}

bool connect(Attempt& a, const std::filesystem::path& file, int flags) {
    int rc = sqlite3_open_v2(file.c_str(), &a.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return a.failSqlite(rc);
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, kBusyTimeoutMs);
    return true;
}

// Decides, without writing a byte, whether an existing file may be used. A read-only connection
// neither checkpoints nor deletes a -wal on close, so a rejected file keeps its log intact.
bool inspect(Attempt& a, const std::filesystem::path& file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return true;
    if (!std::filesystem::is_regular_file(status)) return a.damaged("not a regular file");
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return true;

    // Checked by hand first: SQLite would delete a -wal that sits beside a non-database.
    char header[16] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return a.damaged(std::string("cannot be read: ") + std::strerror(errno));
    std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (got != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
        return a.damaged("not an SQLite database");
    }

    if (!connect(a, file, SQLITE_OPEN_READONLY)) return false;
    FileKind kind = FileKind::Empty;
    if (!classify(a, &kind)) return false;
    if (kind == FileKind::Foreign) return a.damaged("not a preference store");
    if (kind == FileKind::Ours) {
        std::string check;
        if (!queryText(a, "PRAGMA quick_check(1)", &check)) return false;
        if (check != "ok") return a.damaged("failed its integrity check: " + check);
    }
    a.release();
    return true;
}

// Opens `file` as the store, creating it when absent or empty.
void tryOpen(const std::filesystem::path& file, Attempt& a) {
    if (!inspect(a, file)) return;
    if (!connect(a, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return;
    // Again on the writing connection: another process may have created the file meanwhile.
    FileKind kind = FileKind::Empty;
    if (!classify(a, &kind)) return;
    if (kind == FileKind::Foreign) {
        a.damaged("not a preference store");
        return;
    }

    std::string mode;
    if (!queryText(a, "PRAGMA journal_mode = WAL", &mode)) return;
    if (mode != "wal") {
        a.fail(SQLITE_CANTOPEN, "could not switch to write-ahead logging (mode is '" + mode + "')");
        return;
    }
    if (!exec(a, "PRAGMA synchronous = NORMAL")) return;

    if (kind == FileKind::Empty) {
        std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable + "; " +
                             "PRAGMA application_id = " + std::to_string(kApplicationId) + "; " +
                             "PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
        if (!exec(a, create.c_str())) {
            sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return;
        }
    }
    if (!loadRows(a)) return;

    int rc = sqlite3_prepare_v3(a.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &a.upsert, nullptr);
    if (rc != SQLITE_OK) {
        a.failSqlite(rc);
        return;
    }
    rc = sqlite3_prepare_v3(a.db, kDeleteAll, -1, SQLITE_PREPARE_PERSISTENT, &a.deleteAll, nullptr);
    if (rc != SQLITE_OK) {
        a.failSqlite(rc);
        return;
    }
    a.outcome = Outcome::Ok;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

// Moves a damaged store and its companions out of the way, keeping every byte.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                               std::string* error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);

    std::error_code ec;
    std::filesystem::path base = withSuffix(file, std::string(".damaged-") + stamp);
    std::filesystem::path aside = base;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = withSuffix(base, "-" + std::to_string(n));
    }

    std::filesystem::rename(file, aside, ec);
    if (ec) {
        *error = "could not move it aside: " + ec.message();
        return std::nullopt;
    }
    // A stale log left beside a fresh file would be replayed into it, so the companions go with
    // the file (under names that SQLite still pairs with the moved file).
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        auto companion = withSuffix(file, suffix);
        if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ec))) continue;
        std::filesystem::rename(companion, withSuffix(aside, suffix), ec);
        if (ec) {
            *error = "moved it to '" + aside.string() + "' but could not move '" +
                     companion.string() + "': " + ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

const char* const kNotSaved = "progress of this session will not be saved";

// SQLite reads a null pointer as SQL NULL; an empty view may carry one.
const char* bytes(std::string_view s) {
    return s.data() ? s.data() : "";
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path target = std::filesystem::absolute(file, ec);
    if (ec) target = file;
    // Built by appending: g++ 12 misreports "'" + std::string as an overlapping copy.
    std::string shown = "'";
    shown += target.string();
    shown += "'";

    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            Log::error("Preference store " + shown + ": cannot create its folder (" + ec.message() +
                       "); " + kNotSaved);
            return openInMemory();
        }
    }

    Attempt first, second;
    Attempt* attempt = &first;
    tryOpen(target, first);
    if (first.outcome == Outcome::Damaged) {
        first.release();
        std::string moveError;
        auto aside = moveAside(target, &moveError);
        if (!aside) {
            Log::error("Preference store " + shown + " is damaged (" + first.reason + ") and " +
                       moveError + "; " + kNotSaved);
            return openInMemory();
        }
        Log::error("Preference store " + shown + " is damaged (" + first.reason +
                   "); moved it to '" + aside->string() + "' and started a fresh store");
        attempt = &second;
        tryOpen(target, second);
    }
    Attempt& a = *attempt;
    if (a.outcome != Outcome::Ok) {
        Log::error("Preference store " + shown + " cannot be opened (" + a.reason + "); " +
                   kNotSaved);
        return openInMemory();
    }

    auto store = openInMemory();
    store->path_ = target;
    std::swap(store->db_, a.db);
    std::swap(store->upsert_, a.upsert);
    std::swap(store->deleteAll_, a.deleteAll);
    store->cache_.reserve(a.rows.size());
    for (auto& row : a.rows) {
        store->cache_.emplace(std::move(row.key),
                              Value{row.isInt, row.intValue, std::move(row.stringValue)});
    }
    return store;
}

PreferenceStore::~PreferenceStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

int PreferenceStore::getInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.isInt ? it->second.intValue : 0;
}

std::string PreferenceStore::getString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    return it != cache_.end() && !it->second.isInt ? it->second.stringValue : std::string();
}

bool PreferenceStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return cache_.find(key) != cache_.end();
}

PreferenceStore::Value& PreferenceStore::cacheSlot(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(std::string(key), Value{}).first;
    return it->second;
}

bool PreferenceStore::commitUpsert(std::string_view key) {
    sqlite3_bind_text(upsert_, 1, bytes(key), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) logWriteFailure(key);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void PreferenceStore::logWriteFailure(std::string_view key) const {
    Log::error("Preference store '" + path_.string() + "': could not save '" + std::string(key) +
               "' (" + sqlite3_errmsg(db_) + ")");
}

void PreferenceStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    if (db_) {
        sqlite3_bind_int(upsert_, 2, value);
        if (!commitUpsert(key)) return;  // the old value is still what the disk holds
    }
    Value& v = cacheSlot(key);
    v.isInt = true;
    v.intValue = value;
    v.stringValue.clear();
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (db_) {
        sqlite3_bind_text(upsert_, 2, bytes(value), static_cast<int>(value.size()), SQLITE_STATIC);
        if (!commitUpsert(key)) return;
    }
    Value& v = cacheSlot(key);
    v.isInt = false;
    v.intValue = 0;
    v.stringValue.assign(value);
}

void PreferenceStore::deleteAll() {
    std::lock_guard lock(mutex_);
    if (db_) {
        int rc = sqlite3_step(deleteAll_);
        if (rc != SQLITE_DONE) {
            Log::error("Preference store '" + path_.string() + "': could not delete all keys (" +
                       sqlite3_errmsg(db_) + ")");
        }
        sqlite3_reset(deleteAll_);
        if (rc != SQLITE_DONE) return;
    }
    cache_.clear();
}

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
    std::vector<Entry> out;
    {
        std::lock_guard lock(mutex_);
        out.reserve(cache_.size());
        for (const auto& [key, v] : cache_)
            out.push_back({key, v.isInt, v.intValue, v.stringValue});
    }
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return out;
}

}  // namespace wf
