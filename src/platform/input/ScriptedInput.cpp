/*
 * Turns a text script of timed commands into a sorted event list and plays it into Input as the
 * clock advances. load() reads a file within a size limit and hands its text to parse(), which
 * checks each line and stops at the first bad one. applyDue() then moves the cursor next_ through
 * events_, passing each due event to apply(), which calls Input, a scene button or the engine.
 * Clicks and advert closes can also be added during play; they go into the part of events_ not yet
 * fed, which must stay sorted by time because applyDue() stops at the first event that is not due.
 */
#include "platform/input/ScriptedInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Button.h"

namespace wf {
namespace {

// '\r' counts as a blank so that files with CRLF line ends parse the same; '\n' is left out
// because parse() has already split on it.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns a view into the same characters, so the result is valid only as long as the caller's
// text is.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    // `s` is a copy of the caller's view, which lets parse() pass one variable as both the input
    // and `rest`. "key  left ctrl" gives "key" and leaves "left ctrl".
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !isSpace(s[end])) ++end;
    rest = trim(s.substr(end));
    return s.substr(0, end);
}

// Runs of blanks inside a key name count as one space ("left  ctrl").
std::string collapseBlanks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (isSpace(c)) {
            // A blank is added only after a non-blank, and a tab becomes a space. Leading blanks
            // vanish, but a trailing run would leave one space, so callers pass trimmed text.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// The whole text must be a number: "0.5" passes, "0.5s" fails because from_chars stops before the
// 's'. from_chars rejects a leading '+', so it is removed first, and it accepts "inf" and "nan",
// which isfinite turns away. `out` may have been written even when the result is false.
bool parseNumber(std::string_view s, double& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

struct CommandName {
    const char* word;
    ScriptedInput::Command command;
};
// Words are matched whole and case-sensitively, and the error for an unknown command lists them in
// this order. A new command needs a row here and a case in the switches of both parse() and
// apply().
constexpr CommandName kCommands[] = {
    {"key-down", ScriptedInput::Command::KeyDown},
    {"key-up", ScriptedInput::Command::KeyUp},
    {"key", ScriptedInput::Command::Key},
    {"button-down", ScriptedInput::Command::ButtonDown},
    {"button-up", ScriptedInput::Command::ButtonUp},
    {"button", ScriptedInput::Command::Button},
    {"axis", ScriptedInput::Command::Axis},
    {"click", ScriptedInput::Command::Click},
    {"focus-lost", ScriptedInput::Command::FocusLost},
    {"focus-gained", ScriptedInput::Command::FocusGained},
    {"adverts-wait", ScriptedInput::Command::AdvertsWait},
    {"close-ad", ScriptedInput::Command::CloseAd},
    {"quit", ScriptedInput::Command::Quit},
};

// Stream formatting drops trailing zeros, so 0.5 is logged as "0.5" where std::to_string would
// give "0.500000".
std::string timeText(double t) {
    std::ostringstream ss;
    ss << t;
    return ss.str();
}

}  // namespace

// Builds the script line by line; the first bad line discards everything read so far and returns
// null. `error` is written only on failure.
std::unique_ptr<ScriptedInput> ScriptedInput::parse(std::string_view text, std::string_view source,
                                                    std::string& error) {
    auto script = std::make_unique<ScriptedInput>();
    int lineNumber = 0;
    size_t pos = 0;
    // `<=` lets the text after the last newline, even if empty, count as a line; pos then becomes
    // size + 1 and the loop ends. Empty text therefore gives a valid script with no events.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        // Sets `error` and yields null, so `return fail(...)` does both at once. lineNumber is
        // captured by reference and is the current line's.
        auto fail = [&](const std::string& expected) {
            error =
                std::string(source) + ":" + std::to_string(lineNumber) + ": expected " + expected;
            return nullptr;
        };

        // A '#' starts a comment only at the start of the line or after a blank, so "click
        // Canvas/Item#2" keeps its full path while "quit # done" is cut to "quit".
        for (size_t hash = line.find('#'); hash != std::string_view::npos;
             hash = line.find('#', hash + 1)) {
            if (hash == 0 || isSpace(line[hash - 1])) {
                line = line.substr(0, hash);
                break;
            }
        }
        line = trim(line);
        if (line.empty()) continue;

        Event e;
        e.line = lineNumber;
        std::string_view rest;
        std::string_view timeWord = firstWord(line, rest);
        if (!parseNumber(timeWord, e.time) || e.time < 0)
            return fail("a time in seconds (0 or more), not '" + std::string(timeWord) + "'");

        std::string_view commandWord = firstWord(rest, rest);
        const CommandName* found = nullptr;
        for (const auto& c : kCommands)
            if (commandWord == c.word) found = &c;
        if (!found) {
            std::string list;
            for (const auto& c : kCommands)
                list += (list.empty() ? "" : ", ") + std::string(c.word);
            return fail("one of " + list + ", not '" + std::string(commandWord) + "'");
        }
        e.command = found->command;

        switch (e.command) {
            case Command::KeyDown:
            case Command::KeyUp:
            case Command::Key:
                e.name = collapseBlanks(rest);
                if (e.name.empty())
                    return fail("a key name after '" + std::string(commandWord) + "'");
                if (!Input::isKnownKey(e.name))
                    return fail("a key name such as 'space', 'left' or 'left ctrl', not '" +
                                e.name + "'");
                break;
            case Command::ButtonDown:
            case Command::ButtonUp:
            case Command::Button:
                // Inner blanks are kept exactly as written, unlike in key names, and the name is
                // not checked against any known buttons.
                e.name = std::string(rest);
                if (e.name.empty())
                    return fail("a virtual button name after '" + std::string(commandWord) + "'");
                break;
            case Command::Axis: {
                // Splitting at the last blank allows blanks in axis names: "axis Move X 0.5" gives
                // the name "Move X" and the value 0.5. `rest` is already trimmed, so neither part
                // can be empty.
                size_t split = rest.find_last_of(" \t");
                if (split == std::string_view::npos)
                    return fail("an axis name and a value, e.g. 'axis Horizontal 1'");
                e.name = std::string(trim(rest.substr(0, split)));
                std::string_view valueWord = trim(rest.substr(split + 1));
                double v = 0;
                if (!parseNumber(valueWord, v) || v < -1 || v > 1)
                    return fail("an axis value from -1 to 1, not '" + std::string(valueWord) + "'");
                e.value = static_cast<float>(v);
                break;
            }
            case Command::Click:
                e.name = std::string(rest);
                if (e.name.empty()) return fail("an object path after 'click'");
                break;
            case Command::AdvertsWait:
                // The flag is set while parsing, so it holds from the start whatever time the line
                // gives. The line still becomes an event and counts towards endTime().
                script->advertsWait_ = true;
                [[fallthrough]];
            case Command::FocusLost:
            case Command::FocusGained:
            case Command::CloseAd:
            case Command::Quit:
                if (!rest.empty())
                    return fail("nothing after '" + std::string(commandWord) + "', not '" +
                                std::string(rest) + "'");
                break;
        }
        script->events_.push_back(std::move(e));
    }
    // The sort must be stable: a key-down and a key-up written with the same time have to be fed
    // in the order of their lines.
    std::stable_sort(script->events_.begin(), script->events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    return script;
}

// O_NONBLOCK keeps the open itself from hanging on a FIFO that has no writer. The descriptor is
// closed by hand on every path after a successful open, so a new early return must close it too.
std::unique_ptr<ScriptedInput> ScriptedInput::load(const std::filesystem::path& file,
                                                   std::string& error) {
    // Checked on the opened descriptor, so what is read is what was checked: a device or a pipe
    // (/dev/zero, a FIFO) would be read without end.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = file.string() + ": cannot be read";
        return nullptr;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = file.string() + ": is not a regular file";
        return nullptr;
    }
    if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
        ::close(fd);
        error = file.string() + ": is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return nullptr;
    }
    // The file may grow while it is read; never take more than the limit.
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any data arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            error = file.string() + ": cannot be read";
            return nullptr;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
        // Checked after each append, so the text passes the limit by at most one buffer (64 KiB)
        // before the read is given up.
        if (text.size() > kMaxFileBytes) {
            ::close(fd);
            error =
                file.string() + ": is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
            return nullptr;
        }
    }
    ::close(fd);
    return parse(text, file.string(), error);
}

void ScriptedInput::applyDue(double realtime, Input& input) {
    // Frame clocks are sums of fractions: allow for the rounding of 30 * (1/60) below 0.5.
    constexpr double kSlack = 1e-6;
    // One call feeds every event that has come due: if the clock goes from 0.5 to 1.0, events at
    // 0.6 and 0.8 are both applied, in that order. next_ only moves forward, so no event is fed
    // twice.
    while (next_ < events_.size() && events_[next_].time <= realtime + kSlack)
        apply(events_[next_++], input);
}

void ScriptedInput::addClick(double time, std::string path) {
    Event e;
    e.time = time;
    e.command = Command::Click;
    e.name = std::move(path);
    addEvent(std::move(e));
}

void ScriptedInput::addCloseAd(double time) {
    Event e;
    e.time = time;
    e.command = Command::CloseAd;
    addEvent(std::move(e));
}

void ScriptedInput::addEvent(Event e) {
    const double time = e.time;
    // The search starts at next_, so an event dated in the past is still fed at the next
    // applyDue(): with three events fed up to 2.0 s, one added at 1.5 s lands at index 3.
    // upper_bound puts it after waiting events of the same time.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                               time, [](double t, const Event& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

void ScriptedInput::apply(const Event& e, Input& input) const {
    switch (e.command) {
        case Command::KeyDown:
            input.setKeyState(e.name, true);
            break;
        case Command::KeyUp:
            input.setKeyState(e.name, false);
            break;
        case Command::Key:
            input.setKeyState(e.name, true);
            input.setKeyState(e.name, false);
            break;
        case Command::ButtonDown:
            input.pressVirtualButton(e.name);
            break;
        case Command::ButtonUp:
            input.releaseVirtualButton(e.name);
            break;
        case Command::Button:
            input.pressVirtualButton(e.name);
            input.releaseVirtualButton(e.name);
            break;
        case Command::Axis:
            input.setVirtualAxis(e.name, e.value);
            break;
        case Command::Click: {
            Engine* engine = Engine::currentOrNull();
            // With no current engine there are no scenes to search, and the click is dropped
            // without a log line.
            if (!engine) return;
            GameObject* o = engine->scene().findByPath(e.name);
            if (!o) o = engine->persistentScene().findByPath(e.name);
            Button* b = o ? o->getComponent<Button>() : nullptr;
            std::string where = "Scripted click at " + timeText(e.time) + " s (line " +
                                std::to_string(e.line) + "): ";
            // Covers both a path that finds no object and an object without a Button.
            if (!b) {
                Log::error(where + "no button at '" + e.name + "'");
                return;
            }
            if (!b->press()) Log::error(where + "the button '" + e.name + "' is not usable");
            break;
        }
        case Command::AdvertsWait:
            break;  // read with the file: see advertsWait()
        case Command::CloseAd:
            if (!input.closeAdvert())
                Log::error("Scripted close-ad at " + timeText(e.time) + " s (line " +
                           std::to_string(e.line) + "): no advert on the screen");
            break;
        case Command::FocusLost:
            input.reportFocus(false);
            break;
        case Command::FocusGained:
            input.reportFocus(true);
            break;
        case Command::Quit:
            // This only requests the end; applyDue() carries on with its loop, so later events
            // already due in the same call are still fed.
            if (Engine* engine = Engine::currentOrNull()) engine->requestQuit();
            break;
    }
}

}  // namespace wf
