#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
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

enum class Outcome { Ok, Damaged, Unusable, Newer };

// A store file after the checks: either a ready connection with its rows, or why not.
struct Attempt {
    Outcome outcome = Outcome::Unusable;
    std::string reason;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    std::vector<PreferenceStore::Entry> rows;
    int lastCode = SQLITE_OK;  // the SQLite code of the last failure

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
        lastCode = rc;
        int primary = rc & 0xff;
        outcome = (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) ? Outcome::Damaged
                                                                          : Outcome::Unusable;
        reason = std::move(why);
        return false;
    }
    bool failSqlite(int rc) {
        return fail(
            rc, db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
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

enum class FileKind { Empty, Ours, Newer, Foreign };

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
    } else if (appId == kApplicationId && version > kSchemaVersion) {
        *kind = FileKind::Newer;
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

bool newer(Attempt& a) {
    a.outcome = Outcome::Newer;
    a.reason = "it was written by a newer version of the game";
    return false;
}

// Decides, without writing a byte, whether an existing file may be used. A read-only connection
// neither checkpoints nor deletes a -wal on close, so a rejected file keeps its log intact.
bool inspect(Attempt& a, const std::filesystem::path& file, bool rolledBack = false) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return true;
    if (!std::filesystem::is_regular_file(status)) return a.damaged("not a regular file");
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return true;

    // Checked by hand first: SQLite would delete a -wal that sits beside a non-database.
    char header[16] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    // Not being allowed to read says nothing about the bytes: the file stays where it is.
    if (!f) return a.fail(SQLITE_CANTOPEN, std::string("cannot be read: ") + std::strerror(errno));
    std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (got != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
        return a.damaged("not an SQLite database");
    }

    if (!connect(a, file, SQLITE_OPEN_READONLY)) return false;
    FileKind kind = FileKind::Empty;
    if (!classify(a, &kind)) {
        // A process killed inside a transaction of the rollback journal (the very first start,
        // before the switch to write-ahead logging) leaves a journal that only a writing
        // connection may play back. The file is an SQLite database, so letting one do it is safe.
        if (a.lastCode == SQLITE_READONLY_ROLLBACK && !rolledBack) {
            a.release();
            Attempt writer;
            if (!connect(writer, file, SQLITE_OPEN_READWRITE)) return a.failSqlite(SQLITE_CANTOPEN);
            long long ignored = 0;
            if (!queryInt(writer, "SELECT count(*) FROM sqlite_schema", &ignored)) {
                a.outcome = writer.outcome;
                a.reason = "could not play back an interrupted transaction: " + writer.reason;
                return false;
            }
            writer.release();
            Log::info("Preference store '" + file.string() +
                      "': played back a transaction interrupted by a crash");
            return inspect(a, file, true);
        }
        return false;
    }
    if (kind == FileKind::Foreign) return a.damaged("not a preference store");
    if (kind == FileKind::Newer) return newer(a);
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
    if (kind == FileKind::Newer) {
        newer(a);
        return;
    }
    // SQLite falls back to reading when the file is not writable (mode 444, another user's).
    if (sqlite3_db_readonly(a.db, "main") == 1) {
        a.fail(SQLITE_READONLY, "the file is read-only");
        return;
    }

    std::string mode;
    if (!queryText(a, "PRAGMA journal_mode = WAL", &mode)) return;
    if (mode != "wal") {
        a.fail(SQLITE_CANTOPEN, "could not switch to write-ahead logging (mode is '" + mode + "')");
        return;
    }
    // FULL syncs the log at every commit: a save then survives a power cut too, not only a crash
    // of the game. Saves are a few per scene, so the cost (see bench_store) is not felt.
    if (!exec(a, "PRAGMA synchronous = FULL")) return;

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

// How often a store that cannot write tries again, from its writes.
constexpr auto kRetryEvery = std::chrono::seconds(3);

// A write past a file-size limit (ulimit -f) would kill the game with SIGXFSZ; ignored, the write
// fails with EFBIG instead and is logged like any failed write. A handler someone else installed
// is left alone.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            std::signal(SIGXFSZ, SIG_IGN);
        }
    });
}

// A path as an SQLite URI, for the flags that only URIs carry.
std::string fileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    uri += '?';
    uri += query;
    return uri;
}

// What can be read of a file that will not be written: through a reading connection, else (a lock
// held, a log that cannot be opened in a read-only folder) the file's own pages as they stand.
std::vector<PreferenceStore::Entry> readWhatCanBeRead(const std::filesystem::path& file,
                                                      std::string* problem) {
    for (bool immutable : {false, true}) {
        Attempt a;
        char header[16] = {};
        std::FILE* f = std::fopen(file.c_str(), "rb");
        if (!f) {
            *problem = std::string("cannot be read: ") + std::strerror(errno);
            return {};
        }
        std::size_t got = std::fread(header, 1, sizeof header, f);
        std::fclose(f);
        if (got == 0) return {};
        if (got != sizeof header || std::memcmp(header, "SQLite format 3", sizeof header) != 0) {
            *problem = "not an SQLite database";
            return {};
        }
        int rc = immutable ? sqlite3_open_v2(fileUri(file, "immutable=1").c_str(), &a.db,
                                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                           : sqlite3_open_v2(file.c_str(), &a.db, SQLITE_OPEN_READONLY, nullptr);
        if (rc != SQLITE_OK) {
            *problem = sqlite3_errstr(rc);
            continue;
        }
        sqlite3_busy_timeout(a.db, 200);
        FileKind kind = FileKind::Empty;
        if (!classify(a, &kind)) {
            *problem = a.reason;
            continue;
        }
        if (kind == FileKind::Empty || kind == FileKind::Foreign) return {};
        // A newer version may have changed the table; what still reads as key and value is kept.
        if (loadRows(a)) return std::move(a.rows);
        *problem = a.reason;
    }
    return {};
}

// Every row of a damaged store that still reads: forwards from the first key until a bad page,
// then backwards from the last, so one bad leaf costs only the rows it held.
std::vector<PreferenceStore::Entry> salvage(const std::filesystem::path& file) {
    Attempt a;
    if (!connect(a, file, SQLITE_OPEN_READONLY)) return {};
    FileKind kind = FileKind::Empty;
    if (!classify(a, &kind) || kind != FileKind::Ours) return {};
    std::map<std::string, PreferenceStore::Entry> found;
    for (const char* order : {"SELECT key, value FROM prefs ORDER BY key",
                              "SELECT key, value FROM prefs ORDER BY key DESC"}) {
        a.rows.clear();
        int rc = 0;
        Statement st(a.db, order, &rc);
        if (rc != SQLITE_OK) continue;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            PreferenceStore::Entry e;
            auto key = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            e.key.assign(key ? key : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 0)));
            if (found.count(e.key)) break;  // the two directions met
            if (sqlite3_column_type(st.get(), 1) == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(st.get(), 1);
                if (v < INT32_MIN || v > INT32_MAX) continue;
                e.isInt = true;
                e.intValue = static_cast<int>(v);
            } else if (sqlite3_column_type(st.get(), 1) == SQLITE_TEXT) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
                e.stringValue.assign(text ? text : "",
                                     static_cast<std::size_t>(sqlite3_column_bytes(st.get(), 1)));
            } else {
                continue;
            }
            std::string k = e.key;
            found.emplace(std::move(k), std::move(e));
        }
    }
    std::vector<PreferenceStore::Entry> rows;
    rows.reserve(found.size());
    for (auto& [key, e] : found) rows.push_back(std::move(e));
    return rows;
}

// Writes `rows` into a freshly created store in one transaction; false when it did not commit.
bool insertRows(Attempt& a, const std::vector<PreferenceStore::Entry>& rows) {
    if (rows.empty()) return true;
    if (!exec(a, "BEGIN IMMEDIATE")) return false;
    for (const auto& e : rows) {
        sqlite3_bind_text(a.upsert, 1, bytes(e.key), static_cast<int>(e.key.size()), SQLITE_STATIC);
        if (e.isInt) {
            sqlite3_bind_int(a.upsert, 2, e.intValue);
        } else {
            sqlite3_bind_text(a.upsert, 2, bytes(e.stringValue),
                              static_cast<int>(e.stringValue.size()), SQLITE_STATIC);
        }
        int rc = sqlite3_step(a.upsert);
        sqlite3_reset(a.upsert);
        if (rc != SQLITE_DONE) {
            sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return a.failSqlite(rc);
        }
    }
    if (exec(a, "COMMIT")) return true;
    sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// The single-writer lock beside the store: held by the store that writes the file, for as long
// as it is open; the holder's process id is inside, for the message of the others.
int takeWriterLock(const std::filesystem::path& file, std::string* why) {
    auto lockFile = withSuffix(file, ".lock");
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    bool canWrite = fd >= 0;
    // Another user's lock file can still be locked through a reading descriptor.
    if (fd < 0 && errno == EACCES) fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = "cannot create '" + lockFile.string() + "': " + std::strerror(errno);
        return -1;
    }
    int rc = 0;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        int error = errno;
        char pid[32] = {};
        ssize_t got = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            *why = "it is in use by another Whiskerfield";
            if (got > 0) *why += " (process " + std::string(pid, std::strcspn(pid, "\n")) + ")";
        } else {
            *why = "cannot lock '" + lockFile.string() + "': " + std::strerror(error);
        }
        return -1;
    }
    if (canWrite) {
        std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
            // The lock holds all the same; only the message of another opener is poorer.
        }
    }
    return fd;
}

std::string quoted(const std::filesystem::path& file) {
    // Built by appending: g++ 12 misreports "'" + std::string as an overlapping copy.
    std::string shown = "'";
    shown += file.string();
    shown += "'";
    return shown;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::openInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
    ignoreFileSizeSignal();
    std::error_code ec;
    std::filesystem::path target = std::filesystem::absolute(file, ec);
    if (ec) target = file;

    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ec);
        if (ec) {
            Log::error("Preference store " + quoted(target) + ": cannot create its folder (" +
                       ec.message() + "); " + kNotSaved);
            return openInMemory();
        }
    }

    auto store = openInMemory();
    store->path_ = target;
    std::lock_guard lock(store->mutex_);
    store->attachAtOpen();
    return store;
}

void PreferenceStore::attachAtOpen() {
    const std::string shown = quoted(path_);
    lockFd_ = takeWriterLock(path_, &notSaving_);
    if (lockFd_ < 0) {
        readOnly(notSaving_, true);
        return;
    }

    Attempt first, second;
    Attempt* attempt = &first;
    tryOpen(path_, first);
    std::vector<Entry> salvaged;
    if (first.outcome == Outcome::Damaged) {
        first.release();
        salvaged = salvage(path_);
        std::string moveError;
        auto aside = moveAside(path_, &moveError);
        if (!aside) {
            Log::error("Preference store " + shown + " is damaged (" + first.reason + ") and " +
                       moveError + "; " + kNotSaved);
            releaseConnection();
            notSaving_ = "it is damaged and could not be moved aside";
            for (auto& row : salvaged)
                cache_.emplace(row.key, Value{row.isInt, row.intValue, row.stringValue});
            return;
        }
        std::string kept = salvaged.empty() ? std::string()
                                            : " with the " + std::to_string(salvaged.size()) +
                                                  " keys that could still be read";
        Log::error("Preference store " + shown + " is damaged (" + first.reason +
                   "); moved it to '" + aside->string() + "' and started a fresh store" + kept);
        attempt = &second;
        tryOpen(path_, second);
        if (second.outcome == Outcome::Ok && !insertRows(second, salvaged)) {
            Log::error("Preference store " + shown + ": could not save the keys read from the " +
                       "damaged file (" + second.reason + "); they are kept for this session");
        }
    }
    Attempt& a = *attempt;
    if (a.outcome == Outcome::Newer) {
        releaseConnection();
        notSaving_ = a.reason;
        readOnly(a.reason, false);
        return;
    }
    if (a.outcome != Outcome::Ok) {
        releaseConnection();
        if (a.outcome == Outcome::Damaged) {
            // Could not even be replaced: the salvaged rows are all this session has.
            notSaving_ = a.reason;
            for (auto& row : salvaged)
                cache_.emplace(row.key, Value{row.isInt, row.intValue, row.stringValue});
            Log::error("Preference store " + shown + " cannot be opened (" + a.reason + "); " +
                       kNotSaved);
            return;
        }
        readOnly(a.reason, true);
        return;
    }

    std::swap(db_, a.db);
    std::swap(upsert_, a.upsert);
    std::swap(deleteAll_, a.deleteAll);
    cache_.reserve(a.rows.size() + salvaged.size());
    for (auto& row : a.rows) {
        cache_.emplace(std::move(row.key),
                       Value{row.isInt, row.intValue, std::move(row.stringValue)});
    }
    // Salvaged rows that could not be written still serve this session.
    for (auto& row : salvaged) {
        cache_.emplace(std::move(row.key),
                       Value{row.isInt, row.intValue, std::move(row.stringValue)});
    }
}

void PreferenceStore::readOnly(const std::string& why, bool retry) {
    releaseConnection();
    notSaving_ = why;
    retry_ = retry;
    nextRetry_ = std::chrono::steady_clock::now() + kRetryEvery;
    std::string problem;
    auto rows = readWhatCanBeRead(path_, &problem);
    cache_.clear();
    for (auto& row : rows) {
        cache_.emplace(std::move(row.key),
                       Value{row.isInt, row.intValue, std::move(row.stringValue)});
    }
    baseline_ = cache_;
    std::string read = rows.empty() && !problem.empty()
                           ? "nothing could be read from it (" + problem + ")"
                           : "read " + std::to_string(rows.size()) + " keys from it";
    Log::error("Preference store " + quoted(path_) + " cannot be written (" + why + "); left it " +
               "in place and " + read + "; " + kNotSaved +
               (retry ? " unless it can be written later" : ""));
}

void PreferenceStore::releaseConnection() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
    upsert_ = deleteAll_ = nullptr;
    db_ = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

bool PreferenceStore::attach(std::string& why) {
    lockFd_ = takeWriterLock(path_, &why);
    if (lockFd_ < 0) return false;
    Attempt a;
    tryOpen(path_, a);
    if (a.outcome != Outcome::Ok) {
        why = a.reason;
        releaseConnection();
        return false;
    }
    std::swap(db_, a.db);
    std::swap(upsert_, a.upsert);
    std::swap(deleteAll_, a.deleteAll);
    Cache disk;
    for (auto& row : a.rows) {
        disk.emplace(std::move(row.key),
                     Value{row.isInt, row.intValue, std::move(row.stringValue)});
    }
    std::swap(baseline_, disk);  // baseline_ now holds the file as it is
    return true;
}

namespace {
bool sameValue(const auto* a, const auto* b) {
    if (!a || !b) return a == b;
    return a->isInt == b->isInt && a->intValue == b->intValue && a->stringValue == b->stringValue;
}
}  // namespace

bool PreferenceStore::retrySaving() {
    std::lock_guard lock(mutex_);
    return retryLocked();
}

bool PreferenceStore::retryLocked() {
    if (db_) return true;
    if (!retry_ || path_.empty()) return false;
    nextRetry_ = std::chrono::steady_clock::now() + kRetryEvery;
    Cache read = std::move(baseline_);  // what this session read from the file
    std::string why;
    if (!attach(why)) {
        baseline_ = std::move(read);
        notSaving_ = why;
        return false;
    }
    Cache& file = baseline_;  // the file as it is now
    // A key this session changed is saved unless another process changed it too since this
    // session read it: then the other's value stays, in the file and here.
    int saved = 0, keptTheirs = 0;
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok && unsavedWipe_) {
        ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
        file.clear();
    }
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        const std::string& key = *it;
        auto inFile = file.find(key);
        auto wasRead = read.find(key);
        const Value* nowInFile = inFile == file.end() ? nullptr : &inFile->second;
        const Value* readThen = wasRead == read.end() ? nullptr : &wasRead->second;
        if (!unsavedWipe_ && !sameValue(nowInFile, readThen)) {
            ++keptTheirs;
            continue;
        }
        auto mine = cache_.find(key);
        if (mine == cache_.end()) continue;
        sqlite3_bind_text(upsert_, 1, bytes(key), static_cast<int>(key.size()), SQLITE_STATIC);
        if (mine->second.isInt) {
            sqlite3_bind_int(upsert_, 2, mine->second.intValue);
        } else {
            const std::string& text = mine->second.stringValue;
            sqlite3_bind_text(upsert_, 2, bytes(text), static_cast<int>(text.size()),
                              SQLITE_STATIC);
        }
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        if (ok) {
            file[key] = mine->second;
            ++saved;
        }
    }
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        std::string error = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        releaseConnection();
        baseline_ = std::move(read);
        notSaving_ = "could not save the session's changes: " + error;
        return false;
    }
    cache_ = std::move(file);
    baseline_.clear();
    unsaved_.clear();
    unsavedWipe_ = false;
    notSaving_.clear();
    retry_ = false;
    std::string kept = keptTheirs == 0 ? std::string()
                                       : "; kept another process's value of " +
                                             std::to_string(keptTheirs) + " keys it changed too";
    Log::info("Preference store " + quoted(path_) + " is saving again: saved the " +
              std::to_string(saved) + " keys changed meanwhile" + kept);
    return true;
}

bool PreferenceStore::saving() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

std::string PreferenceStore::notSavingReason() const {
    std::lock_guard lock(mutex_);
    return db_ ? std::string() : notSaving_;
}

void PreferenceStore::maybeRetry() {
    if (db_ || !retry_ || std::chrono::steady_clock::now() < nextRetry_) return;
    retryLocked();
}

void PreferenceStore::noteUnsaved(std::string_view key) {
    if (path_.empty()) return;
    if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
}

PreferenceStore::~PreferenceStore() {
    // A last chance for a session that could not write at first (a lock held at start).
    if (!db_ && retry_ && (!unsaved_.empty() || unsavedWipe_)) {
        nextRetry_ = {};
        retrySaving();
    }
    if (!db_ && !path_.empty() && (!unsaved_.empty() || unsavedWipe_)) {
        Log::error("Preference store " + quoted(path_) + ": " + std::to_string(unsaved_.size()) +
                   " keys changed in this session" +
                   (unsavedWipe_ ? " and the deletion of all keys were" : " were") +
                   " not saved (" + notSaving_ + ")");
    }
    releaseConnection();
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
    maybeRetry();
    if (db_) {
        sqlite3_bind_int(upsert_, 2, value);
        if (!commitUpsert(key)) return;  // the old value is still what the disk holds
    } else {
        noteUnsaved(key);
    }
    Value& v = cacheSlot(key);
    v.isInt = true;
    v.intValue = value;
    v.stringValue.clear();
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    maybeRetry();
    if (db_) {
        sqlite3_bind_text(upsert_, 2, bytes(value), static_cast<int>(value.size()), SQLITE_STATIC);
        if (!commitUpsert(key)) return;
    } else {
        noteUnsaved(key);
    }
    Value& v = cacheSlot(key);
    v.isInt = false;
    v.intValue = 0;
    v.stringValue.assign(value);
}

void PreferenceStore::deleteAll() {
    std::lock_guard lock(mutex_);
    maybeRetry();
    if (db_) {
        int rc = sqlite3_step(deleteAll_);
        if (rc != SQLITE_DONE) {
            Log::error("Preference store '" + path_.string() + "': could not delete all keys (" +
                       sqlite3_errmsg(db_) + ")");
        }
        sqlite3_reset(deleteAll_);
        if (rc != SQLITE_DONE) return;
    } else if (!path_.empty()) {
        unsaved_.clear();
        unsavedWipe_ = true;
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
