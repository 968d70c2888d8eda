#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

enum class LogLevel { Info, Warning, Error, Exception };

// One line of the engine log, exactly as the caller wrote it.
struct LogLine {
    LogLevel level;
    std::string text;
};

std::string_view toString(LogLevel level);

// The engine log. Lines go to every registered sink; safe to call from any thread (sinks are
// called under a lock, in the order the lines arrive).
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void exception(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Returns an id for removeSink. With no sink registered, lines go to standard error.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // The ids of the sinks registered now, in registration order.
    static std::vector<int> sinkIds();
};

// Prints every line to standard output as "[level] text", one per line.
class StdoutLogSink {
public:
    StdoutLogSink();
    ~StdoutLogSink();
    StdoutLogSink(const StdoutLogSink&) = delete;
    StdoutLogSink& operator=(const StdoutLogSink&) = delete;

private:
    int id_;
};

// Collects lines for tests; registered for its lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    std::vector<std::string> texts() const;
    // True when some line's text equals `text` exactly.
    bool contains(std::string_view text) const;
    // True when some line's text contains `part`.
    bool containsPart(std::string_view part) const;
    int count(std::string_view text) const;
    int countLevel(LogLevel level) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace wf
