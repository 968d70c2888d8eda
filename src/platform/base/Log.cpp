/*
 * Passes each log line to the registered sinks, or to stderr while there are none. One mutex
 * guards the sink table and stays held while sinks run, so a sink must not log, add or remove
 * sinks itself: it would wait for its own lock. The stdout sink and the capture register in their
 * constructors and leave in their destructors. A capture guards its stored lines with a second
 * mutex, taken inside the first when a line arrives.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace wf {
namespace {

struct Sinks {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int next = 1;
};

// Built on first use, so logging also works while other globals are still being constructed.
Sinks& sinks() {
    static Sinks s;
    return s;
}

}  // namespace

std::string_view toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    // Reached only by a value outside the enum.
    return "info";
}

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}
void Log::exception(std::string_view text) {
    write(LogLevel::Exception, text);
}

void Log::write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.sinks.empty()) {
        // Printing data() with %s relies on toString returning string literals, which end in a
        // zero byte.
        std::fprintf(stderr, "[%s] %s\n", toString(level).data(), line.text.c_str());
        return;
    }
    // The map is sorted by id, so sinks get the line in the order they were added.
    for (auto& [id, sink] : s.sinks) sink(line);
}

int Log::addSink(Sink sink) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    // Ids are not handed out again after removal, so an old id can't remove a newer sink.
    int id = s.next++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

// An unknown id does nothing. Since this waits for the lock, the sink is not running and won't be
// called again once this returns.
void Log::removeSink(int id) {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

std::vector<int> Log::sinkIds() {
    auto& s = sinks();
    std::lock_guard lock(s.mutex);
    std::vector<int> ids;
    ids.reserve(s.sinks.size());
    for (auto& [id, sink] : s.sinks) ids.push_back(id);
    return ids;
}

StdoutLogSink::StdoutLogSink()
    : id_(Log::addSink([](const LogLine& line) {
          std::fprintf(stdout, "[%s] %s\n", toString(line.level).data(), line.text.c_str());
          // Flushed per line, so that output shows at once even when stdout is a buffered pipe or
          // file.
          std::fflush(stdout);
      })) {}

StdoutLogSink::~StdoutLogSink() {
    Log::removeSink(id_);
}

// The sink holds `this`, so the capture has to stay at the same address until its destructor
// removes the sink.
LogCapture::LogCapture()
    : id_(Log::addSink([this](const LogLine& line) {
          std::lock_guard lock(mutex_);
          lines_.push_back(line);
      })) {}

LogCapture::~LogCapture() {
    Log::removeSink(id_);
}

// Returns a copy, which later lines don't change.
std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

// Matches the whole text of a line, unlike containsPart. The lock is taken inside count().
bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

// An empty part matches as soon as there is one line.
bool LogCapture::containsPart(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::countLevel(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace wf
