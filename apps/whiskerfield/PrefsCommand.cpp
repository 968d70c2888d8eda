/*
 * Lists, reads and changes the entries of the progress store for the prefs command, and reports
 * the outcome as an exit code. The arguments are first split into a data folder and plain words,
 * then checked against a table of commands, and a number to store is converted, all before the
 * disk is touched. Next come checks on the folder and file that keep a lookup from creating
 * anything. Only then is the store opened and the command carried out, with writes judged by what
 * the store holds afterwards.
 */
#include "whiskerfield/PrefsCommand.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/store/DataFolders.h"
#include "platform/store/PreferenceStore.h"

namespace {

constexpr std::string_view kUsage =
    "usage: whiskerfield prefs [--data-dir DIR] list | get KEY | set-int KEY N | "
    "set-string KEY TEXT | delete-all";

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// Returns the exit code so that a caller can report the problem and leave in one statement.
int usageError(std::ostream& err, std::string_view problem) {
    err << "prefs: " << problem << "\n" << kUsage << "\n";
    return kBadUsage;
}

// One line per key even when a key or value holds tabs or line breaks.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                // The backslash itself is doubled to keep the output unambiguous: a real tab
                // prints as \t, while a backslash followed by a t prints as \\t.
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// What parse() gathers: words[0] is the command and the rest are its operands, still unchecked in
// number and content.
struct Invocation {
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::string> words;  // the command and its operands
};

// Options may come before or after the command; "--" ends them, so a value may start with "--".
// Before the command any other dash word is an unknown option; after it, "-5" is a value.
std::optional<int> parse(const std::vector<std::string>& args, Invocation& inv, std::ostream& out,
                         std::ostream& err) {
    bool options = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (options) {
            if (arg == "--") {
                // Later words are taken as they are, even a second "--" or "--help", so
                // `set-string KEY -- --help` stores the text "--help".
                options = false;
                continue;
            }
            if (arg == "-h" || arg == "--help") {
                out << kUsage << "\n";
                return kDone;
            }
            if (arg == "--data-dir" || arg.starts_with("--data-dir=")) {
                std::string dir;
                if (arg == "--data-dir") {
                    if (i + 1 >= args.size()) return usageError(err, "--data-dir needs a folder");
                    // Takes the next word whatever it looks like and steps past it, so the loop
                    // does not read the folder as a command. When the option is repeated, the last
                    // folder wins.
                    dir = args[++i];
                } else {
                    dir = arg.substr(std::string_view("--data-dir=").size());
                }
                if (dir.empty()) return usageError(err, "--data-dir needs a folder");
                inv.dataDir = dir;
                continue;
            }
            // Once a command is present, a dash word falls through as an operand, which lets
            // `set-int KEY -5` work without "--".
            if (inv.words.empty() && arg.starts_with("-")) {
                return usageError(err, "unknown option '" + std::string(arg) + "'");
            }
        }
        inv.words.emplace_back(arg);
    }
    return std::nullopt;
}

// Judges the form and not the size, so a number too large for an int still passes. The set-int
// error message uses this to tell "out of range" from "not a whole number".
bool isWholeNumber(std::string_view text) {
    if (text.starts_with('+') || text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// An optional sign, then digits only ("+-7" is not a number).
std::optional<int> parseInt(std::string_view text) {
    if (!isWholeNumber(text)) return std::nullopt;
    // from_chars understands a leading minus but not a plus, so "+7" has to lose its sign while
    // "-7" is passed on whole.
    if (text.starts_with('+')) text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The form is already known to be good, so what fails here is a value that does not fit an
    // int, such as 2147483648.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

int runPrefsCommand(const std::vector<std::string>& args) {
    return runPrefsCommand(args, std::cout, std::cerr);
}

int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Invocation inv;
    // parse() gives a code both for help and for bad usage; either way there is nothing left to
    // run.
    if (auto code = parse(args, inv, out, err)) return *code;
    if (inv.words.empty()) return usageError(err, "missing command");

    const std::string& command = inv.words[0];
    const std::size_t operands = inv.words.size() - 1;
    // One row per command: its exact operand count, and whether it may change the store. A new
    // command needs a row here as well as a branch below, because whatever reaches the end is
    // treated as a set.
    struct Shape {
        std::string_view name;
        std::size_t operands;
        bool writes;
    };
    constexpr Shape kShapes[] = {{"list", 0, false},
                                 {"get", 1, false},
                                 {"set-int", 2, true},
                                 {"set-string", 2, true},
                                 {"delete-all", 0, true}};
    const Shape* shape = nullptr;
    for (const Shape& s : kShapes) {
        if (s.name == command) shape = &s;
    }
    if (!shape) return usageError(err, "unknown command '" + command + "'");
    if (operands != shape->operands) {
        return usageError(err, command + " takes " + std::to_string(shape->operands) +
                                   (shape->operands == 1 ? " argument" : " arguments"));
    }

    // Converted before the store is opened, so a bad number cannot create or alter anything.
    // Whether it holds a value later separates set-int from set-string.
    std::optional<int> newInt;
    if (command == "set-int") {
        newInt = parseInt(inv.words[2]);
        if (!newInt) {
            err << "prefs: set-int: '" << inv.words[2] << "' "
                << (isWholeNumber(inv.words[2]) ? "is out of range (-2147483648 to 2147483647)"
                                                : "is not a whole number")
                << "\n";
            return kBadUsage;
        }
    }

    const std::filesystem::path file = wf::DataFolders::storeFile(inv.dataDir);
    const std::filesystem::path folder = file.parent_path();
    // Passing an error code selects the filesystem overloads that report failure instead of
    // throwing, so a folder that cannot be examined ends in a message.
    std::error_code ec;
    // Looking must not leave a new store (or its folder) behind, e.g. after a mistyped --data-dir.
    if (!shape->writes || command == "delete-all") {
        auto status = std::filesystem::status(folder, ec);
        if (!std::filesystem::exists(status)) {
            err << "prefs: the data folder '" << folder.string() << "' does not exist\n";
            return kFailed;
        }
        if (!std::filesystem::is_directory(status)) {
            err << "prefs: the data folder '" << folder.string() << "' is not a folder\n";
            return kFailed;
        }
    }
    // With a folder but no store file, list succeeds with no output and get reports a missing key,
    // both without opening a store. delete-all counts as a write and goes on.
    if (!shape->writes && !std::filesystem::exists(file, ec)) {
        if (command == "get") {
            err << "prefs: no key '" << inv.words[1] << "'\n";
            return kFailed;
        }
        return kDone;
    }
    auto store = wf::PreferenceStore::open(file);
    if (store->path().empty()) {
        err << "prefs: cannot use the data folder '" << folder.string() << "'\n";
        return kFailed;
    }
    // The tool answers only for a store it fully has: one it could not write may have been read
    // in part, or belong to a running game.
    if (!store->saving()) {
        err << "prefs: cannot use the store in '" << folder.string()
            << "': " << store->notSavingReason() << "\n";
        return kFailed;
    }

    if (command == "list") {
        for (const auto& e : store->entries()) {
            // Three columns split by tabs: key, type, value. The type column tells the int 5 from
            // the string "5", which would otherwise print alike.
            out << escaped(e.key) << '\t' << (e.isInt ? "int" : "string") << '\t'
                << (e.isInt ? std::to_string(e.intValue) : escaped(e.stringValue)) << '\n';
        }
        return kDone;
    }
    if (command == "get") {
        const std::string& key = inv.words[1];
        for (const auto& e : store->entries()) {
            if (e.key != key) continue;
            // Printed unescaped, unlike in list, so a script receives the exact text followed by
            // one line break.
            out << (e.isInt ? std::to_string(e.intValue) : e.stringValue) << '\n';
            return kDone;
        }
        err << "prefs: no key '" << key << "'\n";
        return kFailed;
    }
    if (command == "delete-all") {
        store->deleteAll();
        // Success is read from the store itself: any entry still present means the deletion did
        // not take.
        return store->entries().empty() ? kDone : kFailed;
    }

    // The store leaves the old value in place when a write does not reach the disk.
    const std::string& key = inv.words[1];
    if (newInt) {
        store->setInt(key, *newInt);
        // Reading the value back detects a failed write: if 3 was stored and 5 does not reach the
        // disk, getInt still gives 3 and the command fails. hasKey comes first so that the
        // comparison is made on a stored value.
        return store->hasKey(key) && store->getInt(key) == *newInt ? kDone : kFailed;
    }
    // Only set-string gets this far, as the other commands have returned; it is confirmed by the
    // same read-back.
    store->setString(key, inv.words[2]);
    return store->hasKey(key) && store->getString(key) == inv.words[2] ? kDone : kFailed;
}
