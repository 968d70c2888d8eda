#pragma once
#include <gmock/gmock.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"

// Matchers for what the log said, on a LogCapture or a list of lines:
//   EXPECT_THAT(log, HasLine(HasSubstr("saved")));
//   EXPECT_THAT(log, HasLine(LogLevel::Error, StartsWith("[Store]")));
//   EXPECT_THAT(log, Not(HasLine(LogLevel::Error, _)));
// A failure prints every line the capture holds.

namespace wf {

inline void PrintTo(const LogLine& line, std::ostream* os) {
    *os << "[" << toString(line.level) << "] " << line.text;
}

inline void PrintTo(const std::vector<LogLine>& lines, std::ostream* os) {
    if (lines.empty()) *os << "no lines";
    for (const LogLine& l : lines) {
        *os << "\n    ";
        PrintTo(l, os);
    }
}

inline void PrintTo(const LogCapture& log, std::ostream* os) {
    PrintTo(log.lines(), os);
}

namespace test {

class HasLineMatcher {
public:
    using is_gtest_matcher = void;

    HasLineMatcher(std::optional<LogLevel> level, ::testing::Matcher<const std::string&> text)
        : level_(level), text_(std::move(text)) {}

    bool MatchAndExplain(const LogCapture& log, std::ostream* os) const {
        return MatchAndExplain(log.lines(), os);
    }
    bool MatchAndExplain(const std::vector<LogLine>& lines, std::ostream* os) const {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (level_ && lines[i].level != *level_) continue;
            if (text_.Matches(lines[i].text)) {
                if (os) *os << "line " << i + 1 << " matches";
                return true;
            }
        }
        return false;
    }
    void DescribeTo(std::ostream* os) const {
        *os << "has a line" << levelText() << " whose text ";
        text_.DescribeTo(os);
    }
    void DescribeNegationTo(std::ostream* os) const {
        *os << "has no line" << levelText() << " whose text ";
        text_.DescribeTo(os);
    }

private:
    std::string levelText() const {
        return level_ ? " at level " + std::string(toString(*level_)) : std::string();
    }

    std::optional<LogLevel> level_;
    ::testing::Matcher<const std::string&> text_;
};

// Some line (of any level) whose text matches `text` (a matcher or a string to equal).
template <class M>
HasLineMatcher HasLine(M text) {
    return {std::nullopt, ::testing::SafeMatcherCast<const std::string&>(
                              ::testing::MatcherCast<std::string>(std::move(text)))};
}

// Some line of `level` whose text matches `text`.
template <class M>
HasLineMatcher HasLine(LogLevel level, M text) {
    return {level, ::testing::SafeMatcherCast<const std::string&>(
                       ::testing::MatcherCast<std::string>(std::move(text)))};
}

}  // namespace test
}  // namespace wf
