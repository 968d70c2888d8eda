// The progress store against a bare SQLite upsert on the same schema and pragmas, in one run.
// Goals: a store write costs at most 1.2 x the bare upsert; a cached read at most 50 ns.
// BM_SyncFullVsNormal prices what a save's surviving a power cut costs: the bare upsert with the
// store's synchronous = FULL against the same upsert with NORMAL (which survives only a crash of
// the game).
// The *VsBare benchmarks interleave both sides call by call and print the ratio as a counter and
// in the label, so a slow disk or a busy machine moves both sides alike.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// Must stay the store's own schema, or the floor measures something else.
constexpr const char* kFloorSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, "
    "CHECK (typeof(value) = 'text' OR (typeof(value) = 'integer' AND "
    "value BETWEEN -2147483648 AND 2147483647))) STRICT, WITHOUT ROWID";
constexpr const char* kFloorUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wf-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The floor: one connection, one prepared upsert, nothing else.
class BareUpsert {
public:
    // `synchronous` is the store's FULL unless a benchmark prices another setting.
    explicit BareUpsert(const std::filesystem::path& file, const char* synchronous = "FULL") {
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        const std::string setup = std::string("PRAGMA journal_mode = WAL; PRAGMA synchronous = ") +
                                  synchronous + "; " + kFloorSchema;
        if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db_, kFloorUpsert, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
                SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    ~BareUpsert() {
        sqlite3_finalize(stmt_);
        sqlite3_close(db_);
    }
    void write(const std::string& key, int value) {
        sqlite3_bind_text(stmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt_, 2, value);
        if (sqlite3_step(stmt_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(stmt_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Keys about as long as the game's ("ToatlEarning", "SouthKoreaCat"); a power of two so that
// picking the next key is a mask, not a division inside the timed loop.
constexpr std::size_t kKeyCount = 64;
const std::vector<std::string> kKeys = [] {
    std::vector<std::string> k;
    for (std::size_t i = 0; i < kKeyCount; ++i) k.push_back("ProgressKey" + std::to_string(i));
    return k;
}();
const std::string& keyAt(std::size_t i) {
    return kKeys[i & (kKeyCount - 1)];
}

double nanos(Clock::duration d) {
    return std::chrono::duration<double, std::nano>(d).count();
}

std::string verdict(double value, double goal, const char* what, const char* unit) {
    char text[128];
    std::snprintf(text, sizeof text, "%s %.3g%s (goal <= %.3g%s): %s", what, value, unit, goal,
                  unit, value <= goal ? "met" : "MISSED");
    return text;
}

void BM_BareUpsert(benchmark::State& state) {
    TempFolder dir;
    BareUpsert bare(dir.path() / "bare.sqlite");
    int i = 0;
    for (auto _ : state) {
        bare.write(keyAt(static_cast<std::size_t>(i)), i);
        ++i;
    }
}
BENCHMARK(BM_BareUpsert);

void BM_StoreWrite(benchmark::State& state) {
    TempFolder dir;
    auto store = wf::PreferenceStore::open(dir.path() / "prefs.sqlite");
    int i = 0;
    for (auto _ : state) {
        store->setInt(keyAt(static_cast<std::size_t>(i)), i);
        ++i;
    }
}
BENCHMARK(BM_StoreWrite);

void BM_StoreRead(benchmark::State& state) {
    auto store = wf::PreferenceStore::openInMemory();
    for (std::size_t k = 0; k < kKeyCount; ++k) store->setInt(keyAt(k), static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keyAt(i)));
        ++i;
    }
}
BENCHMARK(BM_StoreRead);

void BM_StoreWriteVsBare(benchmark::State& state) {
    TempFolder dir;
    auto store = wf::PreferenceStore::open(dir.path() / "prefs.sqlite");
    BareUpsert bare(dir.path() / "bare.sqlite");
    Clock::duration storeTime{}, bareTime{};
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keyAt(static_cast<std::size_t>(i));
        auto t0 = Clock::now();
        store->setInt(key, i);
        auto t1 = Clock::now();
        bare.write(key, i);
        auto t2 = Clock::now();
        storeTime += t1 - t0;
        bareTime += t2 - t1;
        ++i;
    }
    const double n = static_cast<double>(state.iterations());
    const double ratio = nanos(storeTime) / nanos(bareTime);
    state.counters["store_ns"] = nanos(storeTime) / n;
    state.counters["bare_ns"] = nanos(bareTime) / n;
    state.counters["write/bare"] = ratio;
    state.SetLabel(verdict(ratio, 1.2, "write/bare", "x"));
}
BENCHMARK(BM_StoreWriteVsBare);

void BM_StoreReadVsBare(benchmark::State& state) {
    TempFolder dir;
    auto store = wf::PreferenceStore::open(dir.path() / "prefs.sqlite");
    BareUpsert bare(dir.path() / "bare.sqlite");
    for (std::size_t k = 0; k < kKeyCount; ++k) store->setInt(keyAt(k), static_cast<int>(k));
    // A single read is near the clock's own cost, so reads are timed in batches.
    constexpr int kBatch = 1000;
    Clock::duration readTime{}, bareTime{};
    long long reads = 0;
    int i = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int r = 0; r < kBatch; ++r) {
            benchmark::DoNotOptimize(store->getInt(keyAt(static_cast<std::size_t>(r))));
        }
        auto t1 = Clock::now();
        bare.write(keyAt(static_cast<std::size_t>(i)), i);
        auto t2 = Clock::now();
        readTime += t1 - t0;
        bareTime += t2 - t1;
        reads += kBatch;
        ++i;
    }
    const double readNs = nanos(readTime) / static_cast<double>(reads);
    const double bareNs = nanos(bareTime) / static_cast<double>(state.iterations());
    state.counters["read_ns"] = readNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["read/bare"] = readNs / bareNs;
    state.SetLabel(verdict(readNs, 50, "read", " ns"));
}
BENCHMARK(BM_StoreReadVsBare);

void BM_SyncFullVsNormal(benchmark::State& state) {
    TempFolder dir;
    BareUpsert full(dir.path() / "full.sqlite", "FULL");
    BareUpsert normal(dir.path() / "normal.sqlite", "NORMAL");
    Clock::duration fullTime{}, normalTime{};
    int i = 0;
    for (auto _ : state) {
        const std::string& key = keyAt(static_cast<std::size_t>(i));
        auto t0 = Clock::now();
        full.write(key, i);
        auto t1 = Clock::now();
        normal.write(key, i);
        auto t2 = Clock::now();
        fullTime += t1 - t0;
        normalTime += t2 - t1;
        ++i;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["full_ns"] = nanos(fullTime) / n;
    state.counters["normal_ns"] = nanos(normalTime) / n;
    state.counters["full/normal"] = nanos(fullTime) / nanos(normalTime);
}
BENCHMARK(BM_SyncFullVsNormal);

}  // namespace
