// The store under the faults a player's machine throws at it: crashes while the file is being
// created, files it may not write, a full disk, a file-size limit, a lock held at start, a file
// from a newer version, a bad page, and a second process on the same file.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>

#include "StoreFiles.h"
#include "platform/base/Log.h"
#include "platform/store/PreferenceStore.h"
#include "support/LogMatchers.h"

using ::testing::HasSubstr;
using ::testing::Not;
using wf::test::HasLine;

namespace {

using wf::LogCapture;
using wf::LogLevel;
using wf::PreferenceStore;

// Runs `body` in a child process (optionally as another user) and returns what it reported:
// empty when every check in it held, else the first failed check.
std::string inChild(const std::function<std::string()>& body, const passwd* as = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        // The child drops its copy of the read end and only writes its report.
        close(fds[0]);
        std::string report;
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Clearing the extra groups keeps root's group rights from opening files the case
        // means to deny.
        if (as &&
            (setgroups(0, nullptr) != 0 || setgid(as->pw_gid) != 0 || setuid(as->pw_uid) != 0)) {
            report = "could not become " + std::string(as->pw_name);
        } else {
            report = body();
        }
        // Success is sent as a word of its own, so a child that ends before reporting leaves the
        // pipe empty and is not taken for a pass.
        if (report.empty()) report = "ok";
        ssize_t ignored = write(fds[1], report.data(), report.size());
        (void)ignored;
        // Leaves without running the test program's exit handlers or flushing output buffers
        // copied from the parent, which would otherwise print twice.
        _exit(0);
    }
    // The read loop ends only when every write end is closed; with the parent's own copy open it
    // would wait forever.
    close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0) report.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child after the pipe is drained. Waiting first could hang if a long report filled
    // the pipe while the child was still writing.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the child died of signal " + std::to_string(WTERMSIG(status));
    return report == "ok" ? std::string() : report.empty() ? "the child reported nothing" : report;
}

// Stands in for the gtest assertions inside inChild bodies: a failure recorded in the child's
// memory would be lost to the parent. It returns from the body, so the objects there are still
// destroyed, and the text travels back through the pipe.
#define CHILD_CHECK(cond)                                                                         \
    do {                                                                                          \
        if (!(cond)) return std::string("failed: " #cond " at line ") + std::to_string(__LINE__); \
    } while (0)

// Leaves a closed store with one key of each kind; later tests look for the 302 to tell whether
// the old content was read.
void makeStore(const std::filesystem::path& file) {
    auto store = PreferenceStore::open(file);
    store->setInt("ToatlEarning", 302);
    store->setString("PakCat", "null");
}

bool nothingMovedAside(const std::filesystem::path& dir) {
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return false;
    }
    return true;
}

// ---- a kill while the file is created --------------------------------------------------------

TEST(StoreRecovery, AKillWhileTheFileIsCreatedNeverLeavesAStoreThatCannotSave) {
    // Kills land at random moments across the creation (which takes a few milliseconds), each in
    // a fresh folder; every restart must save.
    std::mt19937 random(15);
    // The seed is fixed, so each run draws the same delays, though where a kill lands still
    // depends on scheduling.
    std::uniform_int_distribution<int> delayUs(0, 6000);
    for (int round = 0; round < 120; ++round) {
        TempDir dir;
        const auto file = dir / "prefs.sqlite";
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto store = PreferenceStore::open(file);
            store->setInt("Cap", 1);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        // The child may have finished already. Its pid stays taken until waitpid reaps it, so the
        // signal cannot hit another process.
        kill(pid, SIGKILL);
        // The store is opened only after the child is gone, so its locks are released and the test
        // sees a restart, not two running processes.
        waitpid(pid, nullptr, 0);

        LogCapture log;
        auto store = PreferenceStore::open(file);
        ASSERT_TRUE(store->saving()) << "round " << round << ": " << store->notSavingReason();
        store->setInt("ToatlEarning", round);
        store.reset();
        ASSERT_EQ(PreferenceStore::open(file)->getInt("ToatlEarning"), round) << round;
    }
}

TEST(StoreRecovery, AnInterruptedRollbackJournalIsPlayedBack) {
    // A store still in the rollback journal (as at its first start), whose writer died in the
    // middle of a large transaction: pages in the file, the old ones in a hot journal.
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    makeStore(file);
    std::string report = inChild([&] {
        sqlite3* db = nullptr;
        CHILD_CHECK(sqlite3_open(file.c_str(), &db) == SQLITE_OK);
        // A cache of two pages cannot hold 3000 rows of 200 characters, so SQLite has to write
        // changed pages to the file before the commit. That makes the journal needed to get the
        // old content back.
        CHILD_CHECK(sqlite3_exec(db,
                                 "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN; "
                                 "UPDATE prefs SET value = 0 WHERE key = 'ToatlEarning'; "
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < 3000) INSERT INTO prefs SELECT 'filler' || i, "
                                 "printf('%.200c', 'x') FROM n;",
                                 nullptr, nullptr, nullptr) == SQLITE_OK);
        _exit(0);  // dies inside the transaction
        return std::string();
    });
    // The child exits before inChild sends its report, so this text is the expected result here. A
    // failed CHILD_CHECK would have returned its own message instead.
    ASSERT_EQ(report, "the child reported nothing");
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.sqlite-journal"));

    LogCapture log;
    auto store = PreferenceStore::open(file);
    EXPECT_TRUE(store->saving()) << store->notSavingReason();
    // The transaction had set this to 0; reading 302 shows that the old pages came back.
    EXPECT_EQ(store->getInt("ToatlEarning"), 302);
    EXPECT_FALSE(store->hasKey("filler1"));
    EXPECT_THAT(log, HasLine(HasSubstr("played back a transaction interrupted by a crash")));
    EXPECT_THAT(log, Not(HasLine(LogLevel::Error, ::testing::_)));
    EXPECT_TRUE(nothingMovedAside(dir.path()));
}

// ---- files this user may not write -----------------------------------------------------------

struct PermissionCase {
    // Describes who owns the file and the modes of file and folder, as met by a child running as
    // the user nobody.
    const char* name;
    bool fileOwnedByOther;
    unsigned fileMode;
    unsigned folderMode;
    bool readable;  // whether the keys can be read
};

const PermissionCase kPermissions[] = {
    {"another user's file it cannot read", true, 0600, 0755, false},
    {"another user's file it can read", true, 0644, 0755, true},
    {"its own file at mode 444", false, 0444, 0755, true},
    {"its own file in a read-only folder", false, 0644, 0555, true},
};

TEST(StoreRecovery, AFileThatCannotBeWrittenStaysInPlaceAndIsReadAsFarAsPossible) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to set up files of another user";
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "this machine has no user 'nobody' to run the cases as";
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;
    for (const PermissionCase& c : kPermissions) {
        SCOPED_TRACE(c.name);
        TempDir top;
        // The child runs as another user and has to pass through the top folder to reach the one
        // under test.
        std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
        const auto dir = top / "data";
        const auto file = dir / "prefs.sqlite";
        std::filesystem::create_directory(dir);
        makeStore(file);
        // A lock file left by makeStore would belong to root, so it is removed to keep the file
        // and folder modes the only obstacle.
        std::filesystem::remove(dir / "prefs.sqlite.lock");
        // The folder goes to the child's user in every case, while the file stays with root when
        // the case says so. Mode 0600 then shuts the child out and 0644 lets it read.
        ASSERT_EQ(chown(dir.c_str(), user, group), 0);
        if (!c.fileOwnedByOther) {
            ASSERT_EQ(chown(file.c_str(), user, group), 0);
        }
        std::filesystem::permissions(file, std::filesystem::perms(c.fileMode));
        std::filesystem::permissions(dir, std::filesystem::perms(c.folderMode));
        const std::string before = readBytes(file);

        std::string report = inChild(
            [&] {
                LogCapture log;
                auto store = PreferenceStore::open(file);
                CHILD_CHECK(store->path() == file);
                CHILD_CHECK(!store->saving());
                CHILD_CHECK(log.containsPart("will not be saved"));
                CHILD_CHECK(log.containsPart(file.string()));
                // An unreadable file gives the defaults for absent keys, 0 and "", and not an
                // error.
                CHILD_CHECK(store->getInt("ToatlEarning") == (c.readable ? 302 : 0));
                CHILD_CHECK(store->getString("PakCat") == (c.readable ? "null" : ""));
                store->setInt("ToatlEarning", 900);  // the session goes on in memory
                CHILD_CHECK(store->getInt("ToatlEarning") == 900);
                // Nothing about the permissions has changed, so trying again must still fail.
                CHILD_CHECK(!store->retrySaving());
                return std::string();
            },
            nobody);
        EXPECT_EQ(report, "");
        // The 900 set by the child must not have reached the file, which has to match byte for
        // byte.
        EXPECT_EQ(readBytes(file), before);
        std::filesystem::permissions(dir, std::filesystem::perms(0755));
        EXPECT_TRUE(nothingMovedAside(dir));
    }
}

TEST(StoreRecovery, AFolderMadeWritableLaterGetsTheSessionsWrites) {
    TempDir top;
    const auto dir = top / "data";
    const auto file = dir / "prefs.sqlite";
    std::filesystem::create_directory(dir);
    makeStore(file);
    std::filesystem::remove(dir / "prefs.sqlite.lock");
    // As root the mode is no obstacle, so the check runs as the folder's owner made someone else.
    const passwd* nobody = getuid() == 0 ? getpwnam("nobody") : nullptr;
    if (getuid() == 0 && !nobody) GTEST_SKIP() << "no user 'nobody' to run as";
    if (nobody) {
        std::filesystem::permissions(top.path(), std::filesystem::perms(0755));
        ASSERT_EQ(chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    std::filesystem::permissions(dir, std::filesystem::perms(0555));
    std::string report = inChild(
        [&] {
            auto store = PreferenceStore::open(file);
            CHILD_CHECK(!store->saving());
            store->setInt("Bet", 40);
            // The child owns the folder, so it may change the mode even without root.
            std::filesystem::permissions(dir, std::filesystem::perms(0755));
            if (!store->retrySaving()) return "still not saving: " + store->notSavingReason();
            // Bet was set while nothing could be saved and Cap after saving resumed, so the
            // reopened file has to show both the caught-up write and a normal one.
            store->setInt("Cap", 1);
            return std::string();
        },
        nobody);
    // Restored here as well, because the child may have stopped at a failed check before doing it.
    std::filesystem::permissions(dir, std::filesystem::perms(0755));
    ASSERT_EQ(report, "");
    auto store = PreferenceStore::open(file);
    EXPECT_EQ(store->getInt("Bet"), 40);
    EXPECT_EQ(store->getInt("Cap"), 1);
    EXPECT_EQ(store->getInt("ToatlEarning"), 302);
}

// ---- the disk and the process limits ---------------------------------------------------------

TEST(StoreRecovery, AFullDiskAtStartReadsTheFileAndSavesOnceThereIsRoom) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    makeStore(file);
    // A file-size limit of 0 stands in for a full disk: no file may grow, so neither the log
    // nor the shared-memory file can be made.
    std::string report = inChild([&] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit full = limit;
        // Lowers only the soft limit; the hard limit stays, so the process may raise the soft one
        // again later. The child takes the limit with it when it ends, so the other tests are not
        // affected.
        full.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &full);
        LogCapture log;
        auto store = PreferenceStore::open(file);
        CHILD_CHECK(!store->saving());
        CHILD_CHECK(store->getInt("ToatlEarning") == 302);
        CHILD_CHECK(log.containsPart("will not be saved"));
        // This write exists only in memory until retrySaving succeeds, and the parent then has to
        // find the 800 in the file.
        store->setInt("ToatlEarning", 800);
        setrlimit(RLIMIT_FSIZE, &limit);  // room again
        CHILD_CHECK(store->retrySaving());
        return std::string();
    });
    ASSERT_EQ(report, "");
    EXPECT_EQ(PreferenceStore::open(file)->getInt("ToatlEarning"), 800);
    EXPECT_TRUE(nothingMovedAside(dir.path()));
}

TEST(StoreRecovery, AFileSizeLimitFailsTheWriteInsteadOfKillingTheGame) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    std::string report = inChild([&] {
        auto store = PreferenceStore::open(file);
        store->setInt("ToatlEarning", 1);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The loop writes 200 values of 900 bytes, 180,000 in all, so it is bound to run into this
        // limit of 65,536 bytes.
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log;
        for (int i = 0; i < 200; ++i)
            store->setString("k" + std::to_string(i), std::string(900, 'x'));
        // Passing the limit raises SIGXFSZ, which ends a process by default. A store that let that
        // happen would show up as inChild's report of a child that died of a signal.
        CHILD_CHECK(log.containsPart("could not save"));
        CHILD_CHECK(store->getInt("ToatlEarning") == 1);
        return std::string();
    });
    EXPECT_EQ(report, "");
}

TEST(StoreRecovery, ALockHeldAtStartIsReadThroughAndWritesSaveOnceItIsGone) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    makeStore(file);
    // Another program keeps the database to itself.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode the connection keeps its lock after the COMMIT, so the database
    // stays locked until the connection is closed.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogCapture log;
    auto store = PreferenceStore::open(file);
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->getInt("ToatlEarning"), 302);
    EXPECT_THAT(log, HasLine(HasSubstr("will not be saved unless it can be written later")));
    store->setInt("Bet", 75);
    // The other connection still has its lock, so the retry fails and Bet has to stay remembered
    // for the next one.
    EXPECT_FALSE(store->retrySaving());

    sqlite3_close(other);
    EXPECT_TRUE(store->retrySaving());
    // Only Bet was changed while the store could not save, hence the count of 1; the 302 read from
    // the file is not a change.
    EXPECT_THAT(log, HasLine(HasSubstr("is saving again: saved the 1 keys changed meanwhile")));
    store->setInt("Cap", 1);
    store.reset();
    auto reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened->getInt("Bet"), 75);
    EXPECT_EQ(reopened->getInt("Cap"), 1);
    EXPECT_EQ(reopened->getInt("ToatlEarning"), 302);
}

// ---- what the file holds ---------------------------------------------------------------------

TEST(StoreRecovery, AStoreOfANewerVersionIsReadButNeverWritten) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    makeStore(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Raises the version through SQLite directly, since the store under test would not write one
    // newer than its own.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Taken after the version change, so the comparison at the end covers just what the store does
    // to the file.
    const std::string before = readBytes(file);

    LogCapture log;
    {
        auto store = PreferenceStore::open(file);
        EXPECT_EQ(store->getInt("ToatlEarning"), 302);
        EXPECT_FALSE(store->saving());
        EXPECT_THAT(log, HasLine(HasSubstr("written by a newer version of the game")));
        EXPECT_THAT(log, HasLine(HasSubstr("will not be saved")));
        store->setInt("ToatlEarning", 5);
        // Here the refusal is lasting: no lock or permission stands in the way, but a newer layout
        // must not be written by older code.
        EXPECT_FALSE(store->retrySaving());
    }
    EXPECT_EQ(readBytes(file), before);
    EXPECT_TRUE(nothingMovedAside(dir.path()));
}

TEST(StoreRecovery, OneBadPageCostsOnlyTheRowsOnIt) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    auto keyAt = [](int i) {
        char key[16];
        // Zero padding gives all keys the same length, so none is part of another. Without it,
        // searching a page for key1 would also match key10.
        std::snprintf(key, sizeof key, "key%04d", i);
        return std::string(key);
    };
    // Long enough values that a page holds a score of rows, as the game's do.
    auto valueAt = [](int i) { return std::string(150, 'v') + std::to_string(i); };
    // Enough rows to fill many pages, so one page can be lost while most of the keys remain.
    constexpr int kRows = 302;
    {
        auto store = PreferenceStore::open(file);
        for (int i = 0; i < kRows; ++i) store->setString(keyAt(i), valueAt(i));
    }
    // The leaf page holding the middle key is overwritten; the keys written on it are lost.
    std::string bytes = readBytes(file);
    constexpr std::size_t kPage = 4096;
    // Looks for key0151 in the raw file to find a page that holds rows from the middle of the
    // table.
    std::size_t hit = bytes.find(keyAt(kRows / 2));
    ASSERT_NE(hit, std::string::npos);
    // Integer division rounds down to the start of the page: a hit at 10000 gives 10000 / 4096 =
    // 2, so page is 8192.
    std::size_t page = hit / kPage * kPage;
    // The first byte of a SQLite b-tree page gives its kind, and 0x0A is a leaf of an index tree.
    // Overwriting an inner page instead would cut off all the leaves below it and lose far more
    // rows.
    ASSERT_EQ(static_cast<unsigned char>(bytes[page]), 0x0A) << "not a leaf page";
    // Copied before the overwrite, because this copy decides below which keys count as lost.
    std::string onPage = bytes.substr(page, kPage);
    for (std::size_t i = page; i < page + kPage; ++i) bytes[i] = static_cast<char>(0xA5);
    writeBytes(file, bytes);

    LogCapture log;
    auto store = PreferenceStore::open(file);
    EXPECT_TRUE(store->saving());
    int lost = 0;
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(keyAt(i));
        if (onPage.find(keyAt(i)) != std::string::npos) {
            ++lost;
            continue;
        }
        EXPECT_EQ(store->getString(keyAt(i)), valueAt(i));
    }
    EXPECT_GT(lost, 0);
    // Guards the test itself: if the hit page held half the rows or more, the check that the
    // others survive would prove little.
    EXPECT_LT(lost, kRows / 2);
    EXPECT_THAT(log, HasLine(HasSubstr("with the " + std::to_string(kRows - lost) +
                                       " keys that could still be read")));
    // Although most rows were rescued, the damaged original is still kept beside the new store.
    EXPECT_FALSE(nothingMovedAside(dir.path()));
    store.reset();
    // The size check also rules out extra rows, such as a key rescued twice or rubbish read from
    // the bad page.
    EXPECT_EQ(PreferenceStore::open(file)->entries().size(),
              static_cast<std::size_t>(kRows - lost));
}

// ---- two processes ---------------------------------------------------------------------------

TEST(StoreRecovery, ASecondOpenerDoesNotUndoTheFirstsWrites) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    makeStore(file);
    auto game = PreferenceStore::open(file);
    LogCapture log;
    auto tool = PreferenceStore::open(file);
    EXPECT_TRUE(game->saving());
    EXPECT_FALSE(tool->saving());
    // Both stores live in this one process, so the process named as the holder is the test's own.
    EXPECT_NE(tool->notSavingReason().find("in use by another Whiskerfield (process " +
                                           std::to_string(getpid()) + ")"),
              std::string::npos)
        << tool->notSavingReason();

    // The first counts coins up while the second, from an old read, writes its own balance.
    game->setInt("ToatlEarning", 802);
    // The tool read 302 when it opened, so its 350 is based on a balance that the game has since
    // moved to 802.
    tool->setInt("ToatlEarning", 350);
    tool->setInt("Bet", 20);
    EXPECT_FALSE(tool->retrySaving());
    // Closing the first store gives up its hold on the file, which lets the second one's retry
    // succeed.
    game.reset();
    EXPECT_TRUE(tool->retrySaving());
    // The retry compares key by key. The file's ToatlEarning changed from 302 to 802 behind the
    // tool's back, so 802 wins over 350; nobody else touched Bet, so the tool's 20 is saved.
    EXPECT_THAT(log, HasLine(HasSubstr("kept another process's value of 1 keys it changed too")));
    // The tool's memory has to take over the kept value too, or it would go on showing 350 while
    // the file holds 802.
    EXPECT_EQ(tool->getInt("ToatlEarning"), 802);
    tool.reset();

    auto reopened = PreferenceStore::open(file);
    EXPECT_EQ(reopened->getInt("ToatlEarning"), 802);
    EXPECT_EQ(reopened->getInt("Bet"), 20);
}

}  // namespace
