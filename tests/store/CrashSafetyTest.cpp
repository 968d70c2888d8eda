#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "StoreFiles.h"
#include "platform/store/PreferenceStore.h"

namespace {

using wf::PreferenceStore;

// Key i holds an int for even i and a string for odd i, so both write paths are covered.
std::string keyFor(int i) {
    return "k" + std::to_string(i);
}
std::string textFor(int i) {
    return "value of " + std::to_string(i);
}

[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int reportFd) {
    auto store = PreferenceStore::open(file);
    for (int i = 0; i < 1'000'000; ++i) {
        if (i % 2 == 0) {
            store->setInt(keyFor(i), i * 7);
        } else {
            store->setString(keyFor(i), textFor(i));
        }
        // Reported only once the call returned: the parent holds the store to exactly these.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
    }
    _exit(0);
}

TEST(PreferenceStoreCrash, EveryReportedWriteSurvivesSigkill) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writeUntilKilled(file, fds[1]);
    }
    close(fds[1]);

    int last = -1, value = 0;
    while (last < 300 && read(fds[0], &value, sizeof value) == sizeof value) last = value;
    kill(child, SIGKILL);
    // Drain what was reported before the kill landed.
    ssize_t n = 0;
    while ((n = read(fds[0], &value, sizeof value)) == sizeof value || (n < 0 && errno == EINTR)) {
        if (n > 0) last = value;
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own before being killed";
    ASSERT_GE(last, 300);

    auto store = PreferenceStore::open(file);
    for (int i = 0; i <= last; ++i) {
        SCOPED_TRACE(keyFor(i));
        ASSERT_TRUE(store->hasKey(keyFor(i)));
        if (i % 2 == 0) {
            ASSERT_EQ(store->getInt(keyFor(i)), i * 7);
        } else {
            ASSERT_EQ(store->getString(keyFor(i)), textFor(i));
        }
    }
}

}  // namespace
