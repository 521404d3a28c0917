// The settings store: every change says which parts of the settings it touched, once, and a
// value set to what it already is says nothing.

#include "settings/paths.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vodash;

namespace {

using G = SettingsGroup;

// What one change told: the parts, and the signals of their own.
struct Heard {
    std::vector<SettingsGroups> changes;
    int language = 0, style = 0, font = 0, colors = 0;

    explicit Heard(SettingsStore& store) {
        QObject::connect(&store, &SettingsStore::changed,
                         [this](SettingsGroups what) { changes.push_back(what); });
        QObject::connect(&store, &SettingsStore::languageChanged, [this] { ++language; });
        QObject::connect(&store, &SettingsStore::styleChanged, [this] { ++style; });
        QObject::connect(&store, &SettingsStore::fontChanged, [this] { ++font; });
        QObject::connect(&store, &SettingsStore::colorsChanged, [this] { ++colors; });
    }
    int own() const { return language + style + font + colors; }
};

struct Case {
    const char* name;
    std::function<void(SettingsStore&)> change;
    SettingsGroups parts;
};

// One row per field of the record and per colour table, each through the way the program
// changes it: a setter where there is one, an edit otherwise.
const Case kCases[] = {
    {"Run_App", [](SettingsStore& s) { s.edit()->Run_App = true; }, G::FirstRun},
    {"Run_Loc", [](SettingsStore& s) { s.edit()->Run_Loc[1] = true; }, G::FirstRun},
    {"Style", [](SettingsStore& s) { s.setStyle("Light"); }, G::Style},
    {"Language", [](SettingsStore& s) { s.setLanguage("Deutsch"); }, G::Language},
    {"Full_Screen", [](SettingsStore& s) { s.edit()->Full_Screen = true; }, G::WindowPlace},
    {"RC_Width", [](SettingsStore& s) { s.edit()->RC_Width = 150; }, G::WindowPlace},
    {"Page_Index", [](SettingsStore& s) { s.edit()->Page_Index = 3; }, G::WindowPlace},
    {"CON_Type", [](SettingsStore& s) { s.edit()->CON_Type = false; }, G::Connection},
    {"CON_Port", [](SettingsStore& s) { s.edit()->CON_Port = "/dev/ttyS1"; }, G::Connection},
    {"CON_Name", [](SettingsStore& s) { s.edit()->CON_Name = "OBD"; }, G::Connection},
    {"CON_Addr", [](SettingsStore& s) { s.edit()->CON_Addr = "00:11"; }, G::Connection},
    {"CON_Auto", [](SettingsStore& s) { s.edit()->CON_Auto = true; }, G::Connection},
    {"CON_BGnd", [](SettingsStore& s) { s.edit()->CON_BGnd = true; }, G::Connection},
    {"GEN_Path", [](SettingsStore& s) { s.edit()->GEN_Path = "/tmp/x"; }, G::Folders},
    {"GEN_Pos_X", [](SettingsStore& s) { s.edit()->GEN_Pos_X = 10; }, G::WindowPlace},
    {"GEN_Pos_Y", [](SettingsStore& s) { s.edit()->GEN_Pos_Y = 10; }, G::WindowPlace},
    {"GEN_Width", [](SettingsStore& s) { s.edit()->GEN_Width = 1000; }, G::WindowPlace},
    {"GEN_Height", [](SettingsStore& s) { s.edit()->GEN_Height = 700; }, G::WindowPlace},
    {"GEN_Offset", [](SettingsStore& s) { s.edit()->GEN_Offset = false; }, G::Arranging},
    {"GEN_OffsetD", [](SettingsStore& s) { s.edit()->GEN_OffsetD = 8; }, G::Arranging},
    {"GEN_Snap", [](SettingsStore& s) { s.edit()->GEN_Snap = false; }, G::Arranging},
    {"GEN_SnapG", [](SettingsStore& s) { s.edit()->GEN_SnapG = 30; }, G::Arranging},
    {"GEN_Guide", [](SettingsStore& s) { s.edit()->GEN_Guide = false; }, G::Arranging},
    {"FNT_Family", [](SettingsStore& s) { s.setFontFamily("DejaVu Sans"); }, G::Font},
    {"FNT_Size", [](SettingsStore& s) { s.setFontSize(30); }, G::Font},
    {"FNT_Style", [](SettingsStore& s) { s.setFontStyle(FontBold); }, G::Font},
    // The font colour is also the colour menu's first item.
    {"FNT_Color", [](SettingsStore& s) { s.setFontColor(colors::Yellow); }, G::Font | G::Colors},
    {"FCC_Consump", [](SettingsStore& s) { s.edit()->FCC_Consump = 80; }, G::Fuel},
    {"FCC_Speed", [](SettingsStore& s) { s.edit()->FCC_Speed = 10; }, G::Fuel},
    {"FCC_RPM", [](SettingsStore& s) { s.edit()->FCC_RPM = 2000; }, G::Fuel},
    {"FCC_CostD", [](SettingsStore& s) { s.edit()->FCC_CostD = 120; }, G::Fuel},
    {"FCC_CostG", [](SettingsStore& s) { s.edit()->FCC_CostG = 70; }, G::Fuel},
    {"GLS_Dim", [](SettingsStore& s) { s.edit()->GLS_Dim = true; }, G::GasLevel},
    {"GLS_BarVolt", [](SettingsStore& s) { s.edit()->GLS_BarVolt = 200; }, G::GasLevel},
    {"GLS_Sensitiv", [](SettingsStore& s) { s.edit()->GLS_Sensitiv = 3; }, G::GasLevel},
    {"LOG_Active", [](SettingsStore& s) { s.edit()->LOG_Active = true; }, G::Recorder},
    {"LOG_Frequency", [](SettingsStore& s) { s.edit()->LOG_Frequency = 5; }, G::Recorder},
    {"LOG_Range", [](SettingsStore& s) { s.edit()->LOG_Range = 60; }, G::Recorder},
    {"OMR_Min", [](SettingsStore& s) { s.edit()->OMR_Min[14] = 110; }, G::OptimalModes},
    {"OMR_Max", [](SettingsStore& s) { s.edit()->OMR_Max[1] = 2100; }, G::OptimalModes},
    {"OSC_Grid", [](SettingsStore& s) { s.edit()->OSC_Grid = true; }, G::Oscilloscope},
    {"OSC_Meter", [](SettingsStore& s) { s.edit()->OSC_Meter = false; }, G::Oscilloscope},
    {"OSC_Scroll", [](SettingsStore& s) { s.edit()->OSC_Scroll = false; }, G::Oscilloscope},
    {"OSC_Path", [](SettingsStore& s) { s.edit()->OSC_Path = "/tmp/y"; }, G::Folders},
    {"COL_Colors", [](SettingsStore& s) { s.setColor(Msg_Error, colors::Yellow); }, G::Colors},
    {"COL_Colors by edit",
     [](SettingsStore& s) { s.edit().colors().COL_Colors[OMR_CurrOver] = colors::Yellow; },
     G::Colors},
    {"Set to all", [](SettingsStore& s) { s.setAllColorsToFont(); }, G::Colors},
    {"OSC_Colors", [](SettingsStore& s) { s.setOscColor(24, colors::White); },
     G::OscilloscopeColors},
    {"OSC_Scale_Colors", [](SettingsStore& s) { s.setOscScaleColor(11, colors::Red); },
     G::OscilloscopeColors},
};

// The store as the program has it after its defaults.
struct Store : ::testing::Test {
    QTemporaryDir dir;
    Paths paths = Paths_Resolve(dir.path() + "/opt/V/P/vodash", dir.path() + "/docs");
    SettingsStore store;
    void SetUp() override { store.Settings_AssignDefaults(paths, QRect(0, 0, 1280, 800)); }
};

} // namespace

TEST_F(Store, EachChangeTellsItsPartsOnceAndTheSameValueAgainTellsNothing) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SettingsStore fresh;
        fresh.Settings_AssignDefaults(paths, QRect(0, 0, 1280, 800));
        Heard heard(fresh);
        c.change(fresh);
        ASSERT_EQ(heard.changes.size(), 1u);
        EXPECT_EQ(heard.changes[0], c.parts);
        EXPECT_EQ(heard.language, c.parts.testFlag(G::Language) ? 1 : 0);
        EXPECT_EQ(heard.style, c.parts.testFlag(G::Style) ? 1 : 0);
        EXPECT_EQ(heard.font, c.parts.testFlag(G::Font) ? 1 : 0);
        EXPECT_EQ(heard.colors, c.parts.testFlag(G::Colors) ? 1 : 0);

        // The same value again: nothing changed, nothing is told.
        const int own = heard.own();
        c.change(fresh);
        EXPECT_EQ(heard.changes.size(), 1u);
        EXPECT_EQ(heard.own(), own);
    }
}

TEST_F(Store, AChangeIsReadAtOnceAndToldOnceWhenTheOutermostEditEnds) {
    Heard heard(store);
    QString seenStyle;
    QObject::connect(&store, &SettingsStore::styleChanged, [&] { seenStyle = store.sts().Style; });
    {
        auto outer = store.edit();
        outer->Style = "Dark";
        EXPECT_EQ(store.sts().Style, "Dark"); // read as it is, before anyone is told
        {
            auto inner = store.edit();
            inner->FNT_Size = 12;
            inner->Language = "Deutsch";
        }
        EXPECT_TRUE(heard.changes.empty());
        outer->Language = "English"; // back: the language did not change in the end
    }
    ASSERT_EQ(heard.changes.size(), 1u);
    EXPECT_EQ(heard.changes[0], G::Style | G::Font);
    EXPECT_EQ(heard.style, 1);
    EXPECT_EQ(heard.font, 1);
    EXPECT_EQ(heard.language, 0);
    EXPECT_EQ(seenStyle, "Dark");
}

TEST_F(Store, LoadingTellsNoOneAndAColourItemOutOfRangeChangesNothing) {
    QDir().mkpath(QFileInfo(paths.settingsFile).path());
    QFile f(paths.settingsFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[SET]\nRun_App=1\nStyle=Light\nLanguage=Deutsch\n[FNT]\nSize=4\n");
    f.close();
    Heard heard(store);
    store.Settings_Default(paths, QRect(0, 0, 1280, 800));
    EXPECT_EQ(store.sts().Style, "Light");
    EXPECT_EQ(store.sts().Language, "Deutsch");
    EXPECT_EQ(store.sts().FNT_Size, 30);
    EXPECT_TRUE(heard.changes.empty());
    EXPECT_EQ(heard.own(), 0);

    const ColorTables before = store.colors();
    for (int item : {0, kColItemCount + 1, -1})
        store.setColor(item, colors::Yellow);
    store.setOscColor(25, colors::Yellow);
    store.setOscScaleColor(-1, colors::Yellow);
    EXPECT_TRUE(heard.changes.empty());
    EXPECT_EQ(store.colors().COL_Colors, before.COL_Colors);
    EXPECT_EQ(store.colors().OSC_Colors, before.OSC_Colors);
    EXPECT_EQ(store.colors().OSC_Scale_Colors, before.OSC_Scale_Colors);
}
