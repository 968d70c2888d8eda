/*
 * Checks the start values of StaticVariables and which of them reset() changes. The variables are
 * shared by the whole process, so the test reads the start values before it writes any and puts
 * them back at the end.
 */
#include <gtest/gtest.h>

#include "core/StaticVariables.h"

namespace {

TEST(StaticVariables, StartValuesAndResetClearsOnlyGuidanceAndStrike) {
    // Nothing else in this executable touches them, so these are the process start values.
    EXPECT_EQ(StaticVariables::LevelCounter, 1);
    EXPECT_FALSE(StaticVariables::islevellocked);
    EXPECT_EQ(StaticVariables::selectedRooster, 0);
    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_FALSE(StaticVariables::enemy1attack);
    EXPECT_TRUE(StaticVariables::soundsEnabled);

    // Each value differs from its start value, so a variable that reset() clears or leaves alone
    // by mistake shows up below.
    StaticVariables::LevelCounter = 12;
    StaticVariables::islevellocked = true;
    StaticVariables::selectedRooster = 7;
    StaticVariables::soldierscount = 2;
    StaticVariables::enemy1attack = true;
    StaticVariables::soundsEnabled = false;

    StaticVariables::reset();

    EXPECT_EQ(StaticVariables::soldierscount, 0);
    EXPECT_FALSE(StaticVariables::enemy1attack);
    EXPECT_EQ(StaticVariables::LevelCounter, 12);
    EXPECT_TRUE(StaticVariables::islevellocked);
    EXPECT_EQ(StaticVariables::selectedRooster, 7);
    EXPECT_FALSE(StaticVariables::soundsEnabled);

    // These four survive reset(), so they are restored by hand; the other two are already back at
    // their start values.
    StaticVariables::LevelCounter = 1;
    StaticVariables::islevellocked = false;
    StaticVariables::selectedRooster = 0;
    StaticVariables::soundsEnabled = true;
}

}  // namespace
