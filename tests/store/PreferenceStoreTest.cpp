/*
 * Checks PreferenceStore through its public calls: the read and write contract, the listing order,
 * sharing a file, and what opening does with files that are not a usable store. The contract is a
 * table of operations and expected reads, replayed on a memory store, on a disk store and on the
 * same file reopened, so the three cannot drift apart. The damage tests build a bad file, open a
 * store on it and check that the old bytes were moved aside, that one error was logged and that
 * the fresh store saves. LogCapture objects count the errors logged while they are in scope.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>

#include "StoreFiles.h"
#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogMatchers.h"

using ::testing::HasSubstr;
using wf::test::HasLine;

namespace {

using wf::LogCapture;
using wf::LogLevel;
using wf::PreferenceStore;

// One step of a contract case, kept as data so the same steps can be replayed on several stores.
// Only the fields that fit the kind are read by apply.
struct Op {
    enum Kind { Int, String, DeleteAll } kind;
    std::string key;
    int intValue = 0;
    std::string stringValue;
};
Op setInt(std::string key, int v) {
    return {Op::Int, std::move(key), v, {}};
}
Op setString(std::string key, std::string v) {
    return {Op::String, std::move(key), 0, std::move(v)};
}
Op deleteAll() {
    return {Op::DeleteAll, {}, 0, {}};
}

// What all three getters must say about one key. A key answers with its value only for its own
// kind; the other getter gives 0 or "".
struct Probe {
    std::string key;
    bool present;
    int asInt;
    std::string asString;
};

struct ContractCase {
    const char* name;
    std::vector<Op> ops;
    std::vector<Probe> probes;
};

// Reads do not convert between kinds: after setString("Bet", "5"), getInt gives 0 and not 5. A
// later write replaces both the value and the kind, so an int 1 overwritten by "null" reads as 0
// and "null".
const ContractCase kContract[] = {
    {"absent key reads as defaults", {}, {{"Cap", false, 0, ""}}},
    {"int reads back, as string is empty", {setInt("Cap", 1)}, {{"Cap", true, 1, ""}}},
    {"string reads back, as int is 0",
     {setString("PakCat", "PakCat")},
     {{"PakCat", true, 0, "PakCat"}}},
    {"string replaces int and its kind",
     {setInt("PakCat", 1), setString("PakCat", "null")},
     {{"PakCat", true, 0, "null"}}},
    {"int replaces string and its kind",
     {setString("PakCat", "PakCat"), setInt("PakCat", 1)},
     {{"PakCat", true, 1, ""}}},
    {"numeric text stays a string", {setString("Bet", "5")}, {{"Bet", true, 0, "5"}}},
    {"zero and empty string are still keys",
     {setInt("levelsUnlocked", 0), setString("s", "")},
     {{"levelsUnlocked", true, 0, ""}, {"s", true, 0, ""}}},
    {"int range ends",
     {setInt("lo", INT_MIN), setInt("hi", INT_MAX)},
     {{"lo", true, INT_MIN, ""}, {"hi", true, INT_MAX, ""}}},
    {"keys are case-sensitive",
     {setInt("Cap", 1), setInt("cap", 2)},
     {{"Cap", true, 1, ""}, {"cap", true, 2, ""}, {"CAP", false, 0, ""}}},
    {"quotes and non-ASCII are data, not SQL",
     {setString("it's'); DROP TABLE prefs; --", "Grüße \"x\"")},
     {{"it's'); DROP TABLE prefs; --", true, 0, "Grüße \"x\""}}},
    {"delete all wipes every key",
     {setInt("ToatlEarning", 500), setString("IndiaCat", "IndiaCat"), deleteAll()},
     {{"ToatlEarning", false, 0, ""}, {"IndiaCat", false, 0, ""}}},
    {"writes after delete all count",
     {setInt("UnlockedLevels", 7), deleteAll(), setInt("UnlockedLevels", 1)},
     {{"UnlockedLevels", true, 1, ""}}},
};

void apply(PreferenceStore& store, const Op& op) {
    switch (op.kind) {
        case Op::Int:
            store.setInt(op.key, op.intValue);
            break;
        case Op::String:
            store.setString(op.key, op.stringValue);
            break;
        case Op::DeleteAll:
            store.deleteAll();
            break;
    }
}

void expectProbes(const PreferenceStore& store, const ContractCase& c, const char* where) {
    for (const Probe& p : c.probes) {
        SCOPED_TRACE(std::string(c.name) + " / " + where + " / key '" + p.key + "'");
        EXPECT_EQ(store.hasKey(p.key), p.present);
        EXPECT_EQ(store.getInt(p.key), p.asInt);
        EXPECT_EQ(store.getString(p.key), p.asString);
    }
}

TEST(PreferenceStoreContract, EveryCaseHoldsInMemoryOnDiskAndAfterReopen) {
    for (const ContractCase& c : kContract) {
        auto memory = PreferenceStore::openInMemory();
        for (const Op& op : c.ops) apply(*memory, op);
        expectProbes(*memory, c, "in memory");

        // A new folder for each case keeps keys of one case out of the next. It is declared before
        // the store, so the store is destroyed first and the folder after it.
        TempDir dir;
        LogCapture log;
        auto disk = PreferenceStore::open(dir / "prefs.sqlite");
        for (const Op& op : c.ops) apply(*disk, op);
        expectProbes(*disk, c, "on disk");
        // The old store has to be closed first. Assigning directly would run open() while the old
        // store still had the file, and the reopened check would then not test a plain restart.
        disk.reset();
        disk = PreferenceStore::open(dir / "prefs.sqlite");
        expectProbes(*disk, c, "reopened");
        EXPECT_EQ(log.countLevel(LogLevel::Error), 0) << c.name;
    }
}

// Byte order puts "B" (0x42) before "a" (0x61) and "b" (0x62), where an order that ignores case
// would start with "a".
TEST(PreferenceStoreContract, EntriesAreSortedBytewiseWithTheirKinds) {
    auto store = PreferenceStore::openInMemory();
    store->setString("b", "two");
    store->setInt("a", 1);
    store->setInt("B", 3);
    store->setString("a", "one");  // kind change must show in the listing

    auto entries = store->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "B");
    EXPECT_TRUE(entries[0].isInt);
    EXPECT_EQ(entries[0].intValue, 3);
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_FALSE(entries[1].isInt);
    EXPECT_EQ(entries[1].stringValue, "one");
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(entries[2].stringValue, "two");
}

// No retrySaving is called here, so the tool's write has to reach the file by the time its store
// is destroyed. The game's store goes first, which leaves the file free for the tool's.
TEST(PreferenceStoreContract, WritesOfTwoStoresOnOneFileBothSurvive) {
    // The prefs tool may edit the file while the game has it open.
    TempDir dir;
    auto game = PreferenceStore::open(dir / "prefs.sqlite");
    auto tool = PreferenceStore::open(dir / "prefs.sqlite");
    game->setInt("ToatlEarning", 100);
    tool->setInt("Bet", 50);
    game.reset();
    tool.reset();
    auto reopened = PreferenceStore::open(dir / "prefs.sqlite");
    EXPECT_EQ(reopened->getInt("ToatlEarning"), 100);
    EXPECT_EQ(reopened->getInt("Bet"), 50);
}

// ---- files that are not a usable store -------------------------------------------------------

void makeForeignDatabase(const std::filesystem::path& file) {
    // A valid SQLite file without a prefs table, so it opens without trouble and can be told apart
    // only by what it contains.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT);"
                           "INSERT INTO users (name) VALUES ('someone else''s data');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

void makeStoreWithOverwrittenPages(const std::filesystem::path& file) {
    {
        // The inner scope closes the store before the bytes are read, so the file is not edited
        // under an open connection.
        auto store = PreferenceStore::open(file);
        for (int i = 0; i < 400; ++i)
            store->setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    std::string bytes = readBytes(file);
    // The 400 values of 40 bytes come to 16,000 bytes before any overhead, more than the 12,288
    // that the overwrite needs.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Overwrites bytes 4096 to 12287, the second and third page at a page size of 4096. The first
    // page keeps its SQLite header, so the damage shows only once the content is read.
    for (std::size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    writeBytes(file, bytes);
}

// One kind of unusable file and the function that creates it at the given path.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    bool withWal;  // leave a -wal beside it, which must move along
};

const DamageCase kDamage[] = {
    {"garbage bytes",
     [](const std::filesystem::path& f) {
         std::string junk;
         for (int i = 0; i < 200; ++i) junk += "not a database, just a cat's diary. ";
         writeBytes(f, junk);
     },
     true},
    {"another program's database", makeForeignDatabase, false},
    {"a store with overwritten pages", makeStoreWithOverwrittenPages, false},
};

// Lists the files set aside for damage without their -wal and -shm companions, so one moved store
// counts as one entry even when a companion moved with it.
std::vector<std::filesystem::path> movedAside(const TempDir& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::string name = e.path().filename().string();
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            out.push_back(e.path());
        }
    }
    return out;
}

TEST(PreferenceStoreDamagedFile, IsMovedAsideWithOneErrorAndAFreshStoreWorks) {
    for (const DamageCase& c : kDamage) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.sqlite";
        c.make(file);
        if (c.withWal) writeBytes(dir / "prefs.sqlite-wal", "stale log bytes");
        // Read before the open, because afterwards a fresh store stands at this path.
        const std::string original = readBytes(file);

        LogCapture log;
        auto store = PreferenceStore::open(file);

        ASSERT_EQ(log.countLevel(LogLevel::Error), 1) << ::testing::PrintToString(log.texts());
        // Takes the first captured line instead of searching, so the error has to come before any
        // other message. It must name both the old path and the new one, so that a player can find
        // the file.
        const std::string line = log.lines()[0].text;
        auto aside = movedAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
        EXPECT_EQ(readBytes(aside[0]), original);
        if (c.withWal) {
            // The log has to keep the moved file's new name as its prefix, because SQLite finds a
            // log by adding -wal to the database's name.
            EXPECT_EQ(readBytes(aside[0].string() + "-wal"), "stale log bytes");
        }

        EXPECT_EQ(store->path(), file);
        EXPECT_TRUE(store->entries().empty());
        store->setInt("ToatlEarning", 250);
        store.reset();
        store = PreferenceStore::open(file);
        EXPECT_EQ(store->getInt("ToatlEarning"), 250);
        // Still the one error from the first open: the replacement file must open without a new
        // complaint.
        EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
    }
}

TEST(PreferenceStoreDamagedFile, AFolderInItsPlaceIsMovedAsideToo) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    std::filesystem::create_directory(file);
    // A file inside shows that the folder was moved whole and not emptied or deleted.
    writeBytes(file / "keep.txt", "mine");

    LogCapture log;
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
    auto aside = movedAside(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0] / "keep.txt"), "mine");
    store->setInt("Cap", 1);
    EXPECT_EQ(store->path(), file);
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// SQLite itself takes a zero-length file for an empty database, so nothing is lost and nothing
// needs to be moved aside.
TEST(PreferenceStoreDamagedFile, AnEmptyFileIsAFreshStoreWithoutComplaint) {
    TempDir dir;
    writeBytes(dir / "prefs.sqlite", "");
    LogCapture log;
    auto store = PreferenceStore::open(dir / "prefs.sqlite");
    store->setInt("Cap", 1);
    EXPECT_EQ(log.countLevel(LogLevel::Error), 0);
    EXPECT_TRUE(movedAside(dir).empty());
}

TEST(PreferenceStoreDamagedFile, UnusableFolderFallsBackToMemoryAndSays) {
    TempDir dir;
    // A regular file stands where the parent folder should be, so the store's folder can neither
    // be found nor created.
    writeBytes(dir / "not-a-folder", "x");
    LogCapture log;
    auto store = PreferenceStore::open(dir / "not-a-folder" / "prefs.sqlite");
    EXPECT_EQ(log.countLevel(LogLevel::Error), 1);
    EXPECT_THAT(log, HasLine(HasSubstr("not-a-folder")));
    // An empty path marks a store that lives in memory only; it still takes writes and answers
    // reads.
    EXPECT_TRUE(store->path().empty());
    store->setString("PakCat", "PakCat");
    EXPECT_EQ(store->getString("PakCat"), "PakCat");
    EXPECT_EQ(readBytes(dir / "not-a-folder"), "x");
}

// A store that was saving and then fails a write keeps the old value in memory too, so reads do
// not run ahead of the file. Here 900 is refused and 100 stays, and the failed deleteAll must not
// empty the memory copy either.
TEST(PreferenceStoreWriteFailure, KeepsTheValueTheDiskHoldsAndLogs) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    auto store = PreferenceStore::open(file);
    store->setInt("ToatlEarning", 100);

    // Another process holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->setInt("ToatlEarning", 900);
        store->deleteAll();
        // One error for each of the two refused calls.
        EXPECT_EQ(log.countLevel(LogLevel::Error), 2) << ::testing::PrintToString(log.texts());
        EXPECT_THAT(log, HasLine(HasSubstr("ToatlEarning")));
    }
    EXPECT_EQ(store->getInt("ToatlEarning"), 100);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Once the lock is gone the same store must write again without being reopened.
    store->setInt("ToatlEarning", 300);
    store.reset();
    EXPECT_EQ(PreferenceStore::open(file)->getInt("ToatlEarning"), 300);
}

}  // namespace
