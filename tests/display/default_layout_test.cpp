#include "display/default_layout.h"
#include "settings/ini_file.h"
#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

TEST(DefaultLayout, TwentyNineSectionsWithTheTwoOscilloscopes) {
    IniFile ini;
    Default_Write(ini);
    ASSERT_EQ(ini.sections().size(), 29);
    EXPECT_EQ(ini.sections().first(), "GEN_1");
    EXPECT_EQ(ini.sections().last(), "GEN_29");
    for (const char* osc : {"GEN_20", "GEN_21"}) {
        EXPECT_EQ(ini.readInteger(osc, "Tag", 0), 25);
        EXPECT_EQ(ini.readInteger(osc, "Obj", 0), 17);
        EXPECT_EQ(ini.readInteger(osc, "Expand", 0), 100);
        EXPECT_EQ(ini.readInteger(osc, "Range_11", 0), 60000);
        EXPECT_TRUE(ini.readBool(osc, "View_14", false));
        // The key must be missing, not stored as false: reading it with a false default could not
        // tell the two apart.
        EXPECT_FALSE(ini.hasKey(osc, "View_3"));
        EXPECT_EQ(ini.readInteger(osc, "Obj16_Scale", 0), 5);
        EXPECT_FALSE(ini.hasKey(osc, "Obj1_Color"));
        EXPECT_EQ(ini.readString(osc, "Obj2_Color", ""), "White");
    }
    EXPECT_EQ(ini.readInteger("GEN_21", "Obj6_Width_1", 0), 252);
    // The example section of the file format: a long caption and a value of channel 6.
    EXPECT_EQ(ini.keys("GEN_5").mid(0, 9),
              QStringList({"Tag", "Page", "Width_1", "Height_1", "Pos_X_1", "Pos_Y_1", "Obj",
                           "Obj1_Type", "Obj1_Color"}));
    EXPECT_EQ(ini.readString("GEN_5", "Obj1_Color", ""), "Peru");
    EXPECT_EQ(ini.readInteger("GEN_5", "Obj1_Width_1", 0), 122);
    EXPECT_FALSE(ini.hasKey("GEN_5", "Width_2")); // set 2 is not written
    EXPECT_EQ(ini.readInteger("GEN_3", "Obj7_Type", 0), 13);
}

TEST(DefaultLayout, LoadsWithSetTwoDefaultsAndSavesThemBack) {
    IniFile ini;
    Default_Write(ini);
    const Layout loaded = Layout_Read(ini, colors::White);
    ASSERT_EQ(loaded.boxes.size(), 29u);
    // Boxes count from 0 and sections from 1, so boxes[4] is GEN_5.
    const LayoutBox& b5 = loaded.boxes[4];
    EXPECT_EQ(b5.set[1], (Geometry{130, 96, 4, 4}));
    EXPECT_EQ(b5.set[2], (Geometry{39, 19, 4, 4}));
    // The fuel-mix box's button is followed by its own timer; the file's timer builds nothing.
    const LayoutBox& fuel = loaded.boxes[2];
    ASSERT_EQ(fuel.elements.size(), 7u);
    EXPECT_EQ(fuel.elements[5].type, 18);
    EXPECT_EQ(fuel.elements[6].type, 13);
    IniFile saved;
    Layout_Write(loaded, saved);
    EXPECT_EQ(saved.readInteger("GEN_5", "Width_2", 0), 39);
    EXPECT_EQ(saved.readInteger("GEN_5", "Height_2", 0), 19);
    // The first reading filled set 2 with defaults, the second finds it stored; both must give the
    // same boxes, or a save would change the layout.
    EXPECT_EQ(Layout_Read(saved, colors::White), loaded);
}

TEST(DefaultLayout, WritingClearsTheFitFlags) {
    QTemporaryDir dir;
    SettingsStore settings;
    settings.edit()->Run_Loc = {false, true, true};
    ASSERT_TRUE(WriteDefaultLayout(dir.path() + "/vodash.loc", settings));
    EXPECT_FALSE(settings.sts().Run_Loc[1] || settings.sts().Run_Loc[2]);
    Layout l;
    ASSERT_TRUE(Layout_Load(dir.path() + "/vodash.loc", &l, colors::White));
    EXPECT_EQ(l.boxes.size(), 29u);
}
