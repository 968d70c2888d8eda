/*
 * Checks the text made from a number of seconds, in clock form and in words, together with the
 * two-digit padding. The functions are static and called directly, so no scene or engine is
 * needed.
 */
#include <gtest/gtest.h>

#include "farm/MainScript.h"

namespace {

TEST(TimeTextTest, ClockTextOverWholeFractionalAndLargeSeconds) {
    struct Case {
        float seconds;
        const char* clock;
        const char* words;
    };
    // Fractions are cut, not rounded: 59.99 stays at 59 seconds. Minutes never roll into hours,
    // and the words drop the seconds when none remain: 250 is 4 * 60 + 10, but 840 is just
    // "14Minutes".
    for (const Case& c : {
             Case{0, "00:00", "00Minutes"}, Case{9.5f, "00:09", "00Min, 09Sec"},
             Case{59.99f, "00:59", "00Min, 59Sec"}, Case{60, "01:00", "01Minutes"},
             Case{250, "04:10", "04Min, 10Sec"}, Case{840, "14:00", "14Minutes"},
             Case{599.5f, "09:59", "09Min, 59Sec"}, Case{3600, "60:00", "60Minutes"},
             Case{6005, "100:05", "100Min, 05Sec"},
             Case{-0.01f, "00:00", "00Minutes"},  // the frame the clock runs past zero
         }) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(MainScript::ToHourseMinutesSeconds(c.seconds), c.clock);
        EXPECT_EQ(MainScript::ToMinutesSeconds(c.seconds), c.words);
    }
}

TEST(TimeTextTest, DualDigitPadsOnlyBelowTen) {
    EXPECT_EQ(MainScript::ToDualDigit(0), "00");
    EXPECT_EQ(MainScript::ToDualDigit(9), "09");
    EXPECT_EQ(MainScript::ToDualDigit(10), "10");
    EXPECT_EQ(MainScript::ToDualDigit(123), "123");
}

TEST(TimeTextTest, ClocksBeyondTheIntegerRangeDoNotWrapNegative) {
    // Held at the largest 32-bit int, 2147483647 / 60 gives those minutes. A wrapped value would
    // start with a minus sign, an unlimited one with 1.
    EXPECT_EQ(MainScript::ToHourseMinutesSeconds(1e12f).front(), '3');  // 35791394 minutes
    EXPECT_EQ(MainScript::ToHourseMinutesSeconds(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

}  // namespace
