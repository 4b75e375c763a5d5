/*
 * Saves and reads back one value of each type through the preference service, and looks at the
 * integer the device store holds for a bool.
 */
#include <gtest/gtest.h>

#include "frame/PrefsService.h"
#include "platform/prefs/DevicePrefs.h"
#include "tests/support/cloud/CloudTestEnvironment.h"

TEST(PrefsService, ReadsGiveTheDefaultUntilAValueIsSaved)
{
    // Declared before the service so that it is destroyed after it.
    CloudTestEnvironment env;
    PrefsService prefs;
    EXPECT_TRUE(prefs.GetBool("flag", true));
    // Asked with both defaults, so a fixed answer for a missing key would fail one of the two.
    EXPECT_FALSE(prefs.GetBool("flag", false));
    EXPECT_EQ(prefs.GetString("s", "d"), "d");
    EXPECT_EQ(prefs.GetInt("i", 7), 7);
    EXPECT_FLOAT_EQ(prefs.GetFloat("f", 0.5f), 0.5f);

    prefs.SaveBool("flag", false);
    prefs.SaveString("s", "ニック");
    prefs.SaveInt("i", -3);
    prefs.SaveFloat("f", 1.25f);
    // The defaults passed from here on differ from the saved values, so a lost save would show.
    EXPECT_FALSE(prefs.GetBool("flag", true));
    EXPECT_EQ(DevicePrefs::GetInt("flag", 9), 0); // stored as the integer 0
    EXPECT_EQ(prefs.GetString("s", "d"), "ニック");
    EXPECT_EQ(prefs.GetInt("i", 7), -3);
    EXPECT_FLOAT_EQ(prefs.GetFloat("f", 0.5f), 1.25f);

    // Any integer other than 0 reads as true.
    DevicePrefs::SetInt("flag", 5);
    EXPECT_TRUE(prefs.GetBool("flag", false));
}
