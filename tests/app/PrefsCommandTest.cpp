/*
 * Runs the prefs command inside the test process on a temporary data folder and checks its exit
 * code, its output and what ends up in the store. Code 0 is success, 2 is a command line that
 * makes no sense, and 1 is a well-formed command that could not be carried out, such as a missing
 * key or a store held by a game. Two tests also open the store directly, to look at it from
 * outside or to stand in for a running game.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/store/PreferenceStore.h"
#include "store/StoreFiles.h"
#include "whiskerfield/PrefsCommand.h"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

class PrefsCommandTest : public ::testing::Test {
protected:
    // Runs `prefs --data-dir <temp> args...`.
    Result run(std::vector<std::string> args, bool withDataDir = true) {
        // The option goes in front of the command. Tests that pass their own folder, or none, turn
        // this off.
        if (withDataDir) args.insert(args.begin(), {"--data-dir", dir_.path().string()});
        std::ostringstream out, err;
        int code = runPrefsCommand(args, out, err);
        return {code, out.str(), err.str()};
    }
    std::filesystem::path storeFile() const { return dir_ / "prefs.sqlite"; }

    // googletest builds a new fixture for each test, so each one starts with its own folder and no
    // values from another test.
    TempDir dir_;
};

TEST_F(PrefsCommandTest, SetListGetAndDeleteAll) {
    EXPECT_EQ(run({"set-int", "ToatlEarning", "500"}).code, 0);
    EXPECT_EQ(run({"set-string", "PakCat", "PakCat"}).code, 0);
    EXPECT_EQ(run({"set-int", "Bet", "-25"}).code, 0);  // a negative number is not an option
    EXPECT_EQ(run({"set-string", "note", "a\tb"}).code, 0);

    Result list = run({"list"});
    EXPECT_EQ(list.code, 0);
    // Keys come in byte order, capitals before small letters, which puts note last. The tab inside
    // its value is printed as a backslash and a t, so a line still splits into key, kind and value
    // at its real tabs.
    EXPECT_EQ(list.out,
              "Bet\tint\t-25\n"
              "PakCat\tstring\tPakCat\n"
              "ToatlEarning\tint\t500\n"
              "note\tstring\ta\\tb\n");

    Result get = run({"get", "ToatlEarning"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "500\n");
    EXPECT_EQ(run({"get", "PakCat"}).out, "PakCat\n");

    // Kind follows the last write, and --data-dir may follow the command.
    std::ostringstream out, err;
    ASSERT_EQ(
        runPrefsCommand({"set-string", "ToatlEarning", "lots", "--data-dir", dir_.path().string()},
                        out, err),
        0)
        << err.str();
    // Reading through PreferenceStore shows that the values are really in the file, not just
    // echoed by the command.
    auto store = wf::PreferenceStore::open(storeFile());
    EXPECT_EQ(store->getString("ToatlEarning"), "lots");
    EXPECT_EQ(store->getInt("Bet"), -25);
    // The store must be closed before the next command, because an open one makes delete-all fail
    // as in use.
    store.reset();

    EXPECT_EQ(run({"delete-all"}).code, 0);
    EXPECT_EQ(run({"list"}).out, "");
    EXPECT_EQ(run({"get", "Bet"}).code, 1);
}

TEST_F(PrefsCommandTest, IntegerRangeEndsAreAccepted) {
    // Both ends of a 32-bit int are tried. A leading plus is accepted but not kept: +7 is read
    // back as 7.
    for (const char* n : {"2147483647", "-2147483648", "+7", "0"}) {
        EXPECT_EQ(run({"set-int", "K", n}).code, 0) << n;
        EXPECT_EQ(run({"get", "K"}).out, std::to_string(std::stoll(n)) + "\n") << n;
    }
}

TEST_F(PrefsCommandTest, BadInputIsRejectedAndWritesNothing) {
    // A known value is stored first, so that the list at the end can show that no rejected command
    // changed K or added a key.
    ASSERT_EQ(run({"set-int", "K", "1"}).code, 0);
    struct Case {
        std::vector<std::string> args;
        bool withDataDir;
        int code;
        const char* errPart;
    };
    const Case cases[] = {
        {{}, true, 2, "usage:"},
        {{"frobnicate"}, true, 2, "unknown command"},
        {{"--bogus", "list"}, true, 2, "unknown option"},
        {{"list"}, false, 2, "--data-dir needs a folder"},  // a bare trailing --data-dir
        {{"get"}, true, 2, "usage:"},
        {{"list", "extra"}, true, 2, "usage:"},
        {{"set-int", "K"}, true, 2, "usage:"},
        {{"set-string", "K", "a", "b"}, true, 2, "usage:"},
        {{"set-int", "K", "12abc"}, true, 2, "not a whole number"},
        {{"set-int", "K", "1.5"}, true, 2, "not a whole number"},
        {{"set-int", "K", "+-7"}, true, 2, "not a whole number"},
        {{"set-int", "K", "-+7"}, true, 2, "not a whole number"},
        {{"set-int", "K", " 7"}, true, 2, "not a whole number"},
        {{"set-int", "K", ""}, true, 2, "not a whole number"},
        {{"set-int", "K", "2147483648"}, true, 2, "out of range"},
        {{"set-int", "K", "-99999999999"}, true, 2, "out of range"},
        {{"get", "Missing"}, true, 1, "Missing"},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        // With the option last there is no folder after it, which is the mistake this case is
        // about.
        if (!c.withDataDir) args.push_back("--data-dir");
        Result r = run(args, c.withDataDir);
        std::string shown = ::testing::PrintToString(args);
        EXPECT_EQ(r.code, c.code) << shown;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << shown << ": " << r.err;
        EXPECT_EQ(r.out, "") << shown;
    }
    EXPECT_EQ(run({"list"}).out, "K\tint\t1\n");
}

// Reading an empty folder is not an error for list, and get reports the key as missing with code
// 1. Neither may leave a store file behind.
TEST_F(PrefsCommandTest, LookingDoesNotCreateAStore) {
    EXPECT_EQ(run({"list"}).code, 0);
    EXPECT_EQ(run({"get", "Cap"}).code, 1);
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
}

TEST_F(PrefsCommandTest, AFolderItCannotUseFailsNamingIt) {
    writeBytes(dir_ / "a-file", "x");
    const std::string missing = (dir_ / "mistyped").string();
    const std::string file = (dir_ / "a-file").string();
    struct Case {
        std::vector<std::string> args;
        std::string errPart;
    };
    // A mistyped folder and a path that is a plain file get different messages, and both name the
    // path. The checks after the loop show that the folder was not created and the file's content
    // was not replaced.
    const Case cases[] = {
        {{"--data-dir", missing, "list"}, "'" + missing + "' does not exist"},
        {{"--data-dir", missing, "get", "Cap"}, "'" + missing + "' does not exist"},
        {{"--data-dir", missing, "delete-all"}, "'" + missing + "' does not exist"},
        {{"--data-dir", file, "list"}, "'" + file + "' is not a folder"},
        {{"--data-dir", file, "delete-all"}, "'" + file + "' is not a folder"},
        {{"--data-dir", file, "set-int", "Cap", "1"}, "cannot use the data folder '" + file + "'"},
    };
    for (const Case& c : cases) {
        Result r = run(c.args, false);
        std::string shown = ::testing::PrintToString(c.args);
        EXPECT_EQ(r.code, 1) << shown;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << shown << ": " << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "mistyped"));
    EXPECT_EQ(readBytes(dir_ / "a-file"), "x");
}

TEST_F(PrefsCommandTest, AStoreARunningGameHoldsIsNotTouched) {
    ASSERT_EQ(run({"set-int", "ToatlEarning", "100"}).code, 0);
    auto game = wf::PreferenceStore::open(storeFile());
    // Even list is refused while the game has the store open, although it would only read.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"set-int", "ToatlEarning", "5000"},
          std::vector<std::string>{"delete-all"}, std::vector<std::string>{"list"}}) {
        Result r = run(args);
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(args);
        EXPECT_NE(r.err.find("in use by another Whiskerfield"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(dir_.path().string()), std::string::npos) << r.err;
    }
    // The game can still write after the refused commands. Reading back 600 shows that its value
    // won over the 5000, and it has to let go of the store before get is run.
    game->setInt("ToatlEarning", 600);
    game.reset();
    EXPECT_EQ(run({"get", "ToatlEarning"}).out, "600\n");
}

}  // namespace
