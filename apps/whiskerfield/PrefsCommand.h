#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// `whiskerfield prefs ...`: looks at and edits the progress store from the shell.
// `args` are the words after "prefs":
//   [--data-dir DIR] list | get KEY | set-int KEY N | set-string KEY TEXT | delete-all
// Returns the exit code: 0 done, 1 missing key or unusable store, 2 bad usage or input.
int runPrefsCommand(const std::vector<std::string>& args);
// The same, printing to `out` and `err` instead of standard output and error.
int runPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
