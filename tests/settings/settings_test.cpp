/*
 * Checks how the settings records are filled from defaults and an ini file, and how they are
 * written back. The fixture builds a throwaway install tree. A test lays down raw ini text, loads
 * it through Settings_Default into the shared sts and col members, and compares the fields. The
 * saving tests run the other way: Settings_Write turns the records and a window place into a file,
 * which is then inspected or read again. Failing saves must leave the earlier file untouched. The
 * style colour and font size index functions are checked on their own.
 */
#include "settings/settings.h"

#include "file_size_limit.h"
#include "settings/ini_file.h"
#include "settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace vodash;

namespace {

// Large enough for the default 800 by 600 window to centre on whole numbers: (1920 - 800) / 2 =
// 560 and (1040 - 600) / 2 = 220.
const QRect kWorkArea(0, 0, 1920, 1040);

// A program installed as <tmp>/opt/Vendor/Prog/vodash with its data under <tmp>/Documents.
class SettingsTest : public ::testing::Test {
protected:
    // Paths_Init makes the data folders but no settings file, so each test starts as a first run.
    // A failed ASSERT here makes gtest skip the test body, so no test works with a missing folder.
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        m_paths = Paths_Init(m_tmp.filePath("opt/Vendor/Prog/vodash"), m_tmp.filePath("Documents"));
        ASSERT_TRUE(QDir(m_paths.userDataFolder).exists());
    }

    // WriteOnly truncates, so the file ends up holding exactly these bytes and nothing from an
    // earlier load. The QFile closes when the helper returns, which flushes the data before load()
    // reads it. A failed ASSERT leaves only this helper, not the calling test.
    void writeFile(const QByteArray& bytes) {
        QFile f(m_paths.settingsFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // A file that cannot be opened gives the same empty array as an empty file, so a comparison
    // with these bytes means something only when the expected content is not empty.
    QByteArray fileBytes() const {
        QFile f(m_paths.settingsFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The records are not cleared first. Tests that load several times rely on Settings_Default
    // overwriting whatever the previous round left in them.
    void load() { Settings_Default(sts, col, m_paths, kWorkArea); }

    void loadFrom(const QByteArray& bytes) {
        writeFile(bytes);
        load();
    }

    QTemporaryDir m_tmp;
    Paths m_paths;
    STS_Record sts;
    ColorTables col;
};

// ASSERT macros need a void function, so an unknown colour name is recorded with EXPECT and 0 is
// returned to let the test go on.
Argb named(const char* text) {
    const auto c = textToColor(QString::fromLatin1(text));
    EXPECT_TRUE(c.has_value()) << text;
    return c.value_or(0);
}

} // namespace

TEST_F(SettingsTest, FirstRunWithoutAFileUsesTheDefaults) {
    load();
    EXPECT_FALSE(sts.Run_App);
    EXPECT_EQ(sts.GEN_Pos_X, 560);
    EXPECT_EQ(sts.GEN_Pos_Y, 220);
    EXPECT_EQ(sts.GEN_Width, 800);
    EXPECT_EQ(sts.GEN_Height, 600);
    EXPECT_EQ(sts.FNT_Family, "Time New Roman");
    // 20 holds only when there is no file at all. Once a file exists but lacks the Size key, the
    // size is 14, as the damaged file test expects.
    EXPECT_EQ(sts.FNT_Size, 20);
    EXPECT_EQ(sts.FNT_Style, 0);
    EXPECT_EQ(sts.FNT_Color, 0xFFFFFFFFu);
    EXPECT_EQ(sts.Style, "Transparent");
    EXPECT_EQ(sts.Language, "English");
    EXPECT_EQ(sts.LOG_Range, 120);
    EXPECT_EQ(sts.GEN_Path, m_paths.locationFolder);
    EXPECT_EQ(sts.OSC_Path, m_paths.oscilloscopeFolder);

    // Listed in the order of the COL keys. COL_Colors is counted from 1, so the list is read at i
    // - 1: item 1 is Msg_Action (Lime) and item 9 is Max_CurrData (#FF6BD2EE).
    const std::vector<const char*> colDefaults{"Lime",   "Lime", "Red",  "Red",       "Lime",
                                               "Yellow", "Red",  "Gray", "#FF6BD2EE", "Lime",
                                               "Yellow", "Blue", "Red"};
    for (int i = 1; i <= kColItemCount; ++i)
        EXPECT_EQ(col.COL_Colors[i], named(colDefaults[i - 1])) << colItemName(i).toStdString();

    const std::vector<const char*> oscDefaults{
        "#FF6BD2EE",   "Lightblue",     "Fuchsia",      "Orchid",    "Violet",
        "Springgreen", "Peru",          "Darkorange",   "Orange",    "Coral",
        "Palegreen",   "Paleturquoise", "Lightskyblue", "Orangered", "Salmon",
        "Olive",       "Deeppink",      "Red",          "Goldenrod", "Yellowgreen",
        "Gold",        "Chartreuse",    "Red",          "Lime",      "Yellow"};
    // The sizes must match before the loop, because it indexes both containers. Unlike COL_Colors,
    // the oscilloscope tables start at 0.
    ASSERT_EQ(oscDefaults.size(), col.OSC_Colors.size());
    for (size_t i = 0; i < oscDefaults.size(); ++i)
        EXPECT_EQ(col.OSC_Colors[i], named(oscDefaults[i])) << "Color_" << i;

    const std::vector<const char*> scaleDefaults{"White",  "Lightblue", "Lime",     "Paleturquoise",
                                                 "Orange", "Fuchsia",   "Deeppink", "Red",
                                                 "Salmon", "Olive",     "Yellow",   "Springgreen"};
    ASSERT_EQ(scaleDefaults.size(), col.OSC_Scale_Colors.size());
    for (size_t i = 0; i < scaleDefaults.size(); ++i)
        EXPECT_EQ(col.OSC_Scale_Colors[i], named(scaleDefaults[i])) << "Color_Scale_" << i;

    // Limits for items 1 to 14, again read at i - 1. Item 9, for example, runs from 0 to 500.
    const std::array<qint32, 14> omrMin{1000, 150, 150, 150, 700, 300,  100,
                                        150,  0,   200, 100, 100, 1300, 100};
    const std::array<qint32, 14> omrMax{2000, 250, 250, 250, 1500, 1200, 500,
                                        350,  500, 350, 250, 150,  1500, 200};
    for (int i = 1; i <= 14; ++i) {
        EXPECT_EQ(sts.OMR_Min[i], omrMin[i - 1]) << "Min_" << i;
        EXPECT_EQ(sts.OMR_Max[i], omrMax[i - 1]) << "Max_" << i;
    }
}

TEST_F(SettingsTest, WindowIsCentredInTheWorkAreaTruncatingTowardZero) {
    struct Case {
        QRect area;
        int x, y;
    };
    // The first area gives 565 / 2 = 282 and 167 / 2 = 83. The second shows that the area's own
    // offset is not added: (1024 - 800) / 2 = 112, not 212. The third is smaller than the window:
    // -161 / 2 = -80 and -121 / 2 = -60, where rounding down would give -81 and -61.
    for (const Case& c :
         {Case{QRect(0, 0, 1365, 767), 282, 83}, Case{QRect(100, 40, 1024, 728), 112, 64},
          Case{QRect(0, 0, 639, 479), -80, -60}}) {
        // Calls the defaults step directly, so no file can affect the position.
        Settings_AssignDefaults(sts, col, m_paths, c.area);
        EXPECT_EQ(sts.GEN_Pos_X, c.x);
        EXPECT_EQ(sts.GEN_Pos_Y, c.y);
    }
}

// A file laid down before the first run must not choose folders, fit flags or the marker colour;
// a file the program wrote itself (Run_App=1) is taken whole.
TEST_F(SettingsTest, RunAppZeroIgnoresFoldersFitFlagsAndMarkerColour) {
    // The leading newline ends the Run_App line that is put in front, so both rounds read the same
    // text apart from that one digit.
    const QByteArray body = "\n[SET]\nRun_Loc_1=1\nRun_Loc_2=1\nStyle=Light\nLanguage=Russian\n"
                            "RC_Width=140\n[CON]\nPort=COM7\n"
                            "[GEN]\nPath=/elsewhere/loc\nPos_X=10\nWidth=1024\n"
                            "[COL]\nMax_CurrData=Red\nMsg_Error=Blue\n"
                            "[FCC]\nConsump=90\n[OMR]\nMin_3=5\n[OSC]\nPath=/elsewhere/osc\n";
    for (const bool runApp : {false, true}) {
        SCOPED_TRACE(runApp ? "Run_App=1" : "Run_App=0");
        loadFrom((runApp ? "[SET]\nRun_App=1" : "[SET]\nRun_App=0") + body);
        EXPECT_EQ(sts.Run_App, runApp);
        EXPECT_EQ(sts.GEN_Path, runApp ? "/elsewhere/loc" : m_paths.locationFolder);
        EXPECT_EQ(sts.OSC_Path, runApp ? "/elsewhere/osc" : m_paths.oscilloscopeFolder);
        EXPECT_EQ(sts.Run_Loc[1], runApp);
        EXPECT_EQ(sts.Run_Loc[2], runApp);
        // With Run_App=0 the key's Red is passed over and the marker gets the accent of the style
        // just read: Light gives 0xFF2080E0, the same value Style_Accent returns for it.
        EXPECT_EQ(col.COL_Colors[Max_CurrData], runApp ? colors::Red : Argb(0xFF2080E0));
        // Everything else is taken either way.
        EXPECT_EQ(sts.Style, "Light");
        EXPECT_EQ(sts.Language, "Russian");
        EXPECT_EQ(sts.RC_Width, 140);
        EXPECT_EQ(sts.CON_Port, "COM7");
        EXPECT_EQ(sts.GEN_Pos_X, 10);
        EXPECT_EQ(sts.GEN_Width, 1024);
        EXPECT_EQ(col.COL_Colors[Msg_Error], colors::Blue);
        EXPECT_EQ(sts.FCC_Consump, 90);
        EXPECT_EQ(sts.OMR_Min[3], 5);
    }
}

TEST_F(SettingsTest, EmptyFolderKeysKeepTheDefaultFolders) {
    // Run_App=1 matters here. With 0 the folder keys would be ignored anyway, and the test would
    // pass without showing that an empty value counts as no folder.
    loadFrom("[SET]\nRun_App=1\n[GEN]\nPath=\n[OSC]\nPath=\n");
    EXPECT_EQ(sts.GEN_Path, m_paths.locationFolder);
    EXPECT_EQ(sts.OSC_Path, m_paths.oscilloscopeFolder);
}

TEST_F(SettingsTest, FontSizeIndexAndStyleBitsAreDecoded) {
    struct Case {
        const char* fnt; // the FNT section's lines
        int size;
        int style;
    };
    // Size is an index into 12, 14, 20, 24, 30. Numbers outside it are held to the ends (7 gives
    // 30, -3 gives 12), while a missing or unreadable one means index 1. Style is a bit set: 21 is
    // binary 10101, whose low four bits are 0101, the same as 5. A negative style gives no bits at
    // all, although the low four bits of -2 are not zero.
    const std::vector<Case> cases{
        {"Family=Arial", 14, 0}, // no Size key: index 1
        {"Size=0", 12, 0},
        {"Size=2", 20, 0},
        {"Size=4", 30, 0},
        {"Size=7", 30, 0},
        {"Size=-3", 12, 0},
        {"Size=$3", 24, 0},
        {"Size=big", 14, 0},
        {"Style=5", 14, FontBold | FontUnderline},
        {"Style=15", 14, FontBold | FontItalic | FontUnderline | FontStrikeOut},
        {"Style=21", 14, FontBold | FontUnderline}, // only the lowest four bits
        {"Style=16", 14, 0},
        {"Style=-2", 14, 0},
        {"Style=bold", 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fnt);
        loadFrom(QByteArray("[SET]\nRun_App=1\n[FNT]\n") + c.fnt + "\n");
        EXPECT_EQ(sts.FNT_Size, c.size);
        EXPECT_EQ(sts.FNT_Style, c.style);
    }
}

TEST(FontSizeIndex, IsTheLastEqualEntryOrOne) {
    // Index 1 is both the entry for 14 and the answer for a size not in the table. The nearest
    // size is not sought, so 16 is saved as 1 and comes back as 14.
    const std::vector<std::pair<int, int>> cases{{12, 0}, {14, 1}, {20, 2}, {24, 3},
                                                 {30, 4}, {16, 1}, {0, 1},  {-12, 1}};
    for (const auto& [size, index] : cases)
        EXPECT_EQ(fontSizeIndex(size), index) << size;
}

TEST_F(SettingsTest, UnreadableColoursFallBackToTheFontColour) {
    struct Case {
        const char* lines; // FNT and COL/OSC lines
        Argb font;
        Argb msgError;
        Argb oscColor3;
    };
    const Argb oscDefault3 = named("Orchid");
    // Three outcomes are kept apart. A missing key keeps the item's own default, an unreadable
    // value takes the font colour, and an empty value gives Null. An unreadable font colour
    // becomes White first, and that White then serves the others. Null is a readable font colour,
    // so it is passed on as the fallback too. Names match in either case and may carry a "cla"
    // prefix; hex may start with # or $.
    const std::vector<Case> cases{
        {"[FNT]\nColor=Yellow\n[COL]\nMsg_Error=Nonsense\n", colors::Yellow, colors::Yellow,
         oscDefault3},
        {"[FNT]\nColor=Yellow\n[COL]\nMsg_Error=red\n", colors::Yellow, colors::Red, oscDefault3},
        {"[FNT]\nColor=Yellow\n[COL]\nMsg_Error=#FFFF0000\n", colors::Yellow, colors::Red,
         oscDefault3},
        {"[COL]\nMsg_Error=claBlue\n", colors::White, colors::Blue, oscDefault3},
        {"[COL]\nMsg_Error=\n", colors::White, colors::Null, oscDefault3},
        {"[FNT]\nColor=Nonsense\n[COL]\nMsg_Error=Nonsense\n", colors::White, colors::White,
         oscDefault3},
        {"[FNT]\nColor=Null\n[OSC]\nColor_3=Nonsense\n", colors::Null, colors::Red, colors::Null},
        {"[FNT]\nColor=Lime\n[OSC]\nColor_3=$FF0000FF\n", colors::Lime, colors::Red, colors::Blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        loadFrom(QByteArray("[SET]\nRun_App=1\n") + c.lines);
        EXPECT_EQ(sts.FNT_Color, c.font);
        EXPECT_EQ(col.COL_Colors[Msg_Error], c.msgError);
        EXPECT_EQ(col.OSC_Colors[3], c.oscColor3);
    }
    // The scale colours follow the same fallback; 11 is the last index of that table.
    loadFrom("[SET]\nRun_App=1\n[FNT]\nColor=Lime\n[OSC]\nColor_Scale_11=Nonsense\n");
    EXPECT_EQ(col.OSC_Scale_Colors[11], colors::Lime);
}

TEST_F(SettingsTest, RecorderRangeStartsAt120EveryRun) {
    // The stale 60 shows that loading resets the range rather than leaving it alone. Frequency,
    // read from the same section, shows that the section was not simply skipped.
    sts.LOG_Range = 60;
    loadFrom("[SET]\nRun_App=1\n[LOG]\nRange=60\nFrequency=5\n");
    EXPECT_EQ(sts.LOG_Range, 120);
    EXPECT_EQ(sts.LOG_Frequency, 5);

    // The old file contains a Range key, so it is removed before saving. A key found afterwards
    // could then only come from Settings_Write.
    sts.LOG_Range = 60;
    QFile::remove(m_paths.settingsFile);
    ASSERT_TRUE(Settings_Write(sts, col, m_paths, {}));
    IniFile written;
    ASSERT_TRUE(written.load(m_paths.settingsFile));
    EXPECT_FALSE(written.hasKey("LOG", "Range"));
}

TEST_F(SettingsTest, WriteThenReadGivesBackEveryValue) {
    load();
    // Needed for the round trip: with Run_App=0 the reader would ignore the folders, the Run_Loc
    // flags and the marker colour.
    sts.Run_App = true;
    sts.Run_Loc = {false, true, true};
    sts.Style = "Dark";
    sts.Language = QStringLiteral("Русский");
    sts.Full_Screen = true;
    sts.Page_Index = 3;
    sts.CON_Type = false;
    sts.CON_Port = "/dev/ttyUSB0";
    sts.CON_Name = "OBD Car";
    sts.CON_Addr = "00:11:22:33:44:55";
    sts.CON_Auto = true;
    sts.CON_BGnd = true;
    sts.GEN_Path = m_tmp.filePath("layouts");
    sts.GEN_Offset = false;
    sts.GEN_OffsetD = 7;
    sts.GEN_Snap = false;
    sts.GEN_SnapG = 33;
    sts.GEN_Guide = false;
    sts.FNT_Family = "DejaVu Sans";
    // Has to be one of the five table sizes, since only the index is stored and another size would
    // come back as 14.
    sts.FNT_Size = 24;
    sts.FNT_Style = FontItalic | FontStrikeOut;
    sts.FNT_Color = 0x80102030;
    sts.FCC_Consump = 71;
    sts.FCC_Speed = 301;
    sts.FCC_RPM = 2500;
    sts.FCC_CostD = 111;
    sts.FCC_CostG = 61;
    sts.GLS_Dim = true;
    sts.GLS_BarVolt = 172;
    sts.GLS_Sensitiv = 2;
    sts.LOG_Active = true;
    sts.LOG_Frequency = 4;
    for (int i = 1; i <= 14; ++i) {
        sts.OMR_Min[i] = -i;
        sts.OMR_Max[i] = 10000 + i;
    }
    sts.OSC_Grid = true;
    sts.OSC_Meter = false;
    sts.OSC_Scroll = false;
    sts.OSC_Path = m_tmp.filePath("scope");
    // A different value for each item, so two swapped keys cannot go unnoticed.
    for (int i = 1; i <= kColItemCount; ++i)
        col.COL_Colors[i] = 0xFF000000u + Argb(i);
    col.COL_Colors[Max_CurrData] = colors::Null;
    // Varies the alpha byte as well: index 1 gives 0x10000001, while index 16 wraps to alpha 0 and
    // gives 0x00000010. Colours that are not opaque must survive the text form too.
    for (size_t i = 0; i < col.OSC_Colors.size(); ++i)
        col.OSC_Colors[i] = 0x10000000u * Argb(i % 16) + Argb(i);
    // Takes every seventh entry of the keyword table, up to index 77, so that named colours are
    // covered as well as hex ones.
    for (size_t i = 0; i < col.OSC_Scale_Colors.size(); ++i)
        col.OSC_Scale_Colors[i] = colorKeywords()[i * 7].value;

    const WindowPlace place{-12, 5, 1024, 700, 150.9};
    QString error;
    ASSERT_TRUE(Settings_Write(sts, col, m_paths, place, &error)) << error.toStdString();
    const QByteArray first = fileBytes();

    // Fresh records, so a value that fails to be read cannot be hidden by what sts and col still
    // hold.
    STS_Record back;
    ColorTables backCol;
    Settings_Default(back, backCol, m_paths, kWorkArea);
    // The window place comes from the live window, the strip width truncated.
    EXPECT_EQ(back.GEN_Pos_X, -12);
    EXPECT_EQ(back.GEN_Pos_Y, 5);
    EXPECT_EQ(back.GEN_Width, 1024);
    EXPECT_EQ(back.GEN_Height, 700);
    EXPECT_EQ(back.RC_Width, 150);
    EXPECT_EQ(back.Language, QStringLiteral("Русский"));
    EXPECT_EQ(back.FNT_Size, 24);
    EXPECT_EQ(backCol.COL_Colors[Max_CurrData], colors::Null);

    // Every value was changed from its default above, so any key lost or mixed up on the way
    // back shows as a difference when the read record is written again.
    QFile::remove(m_paths.settingsFile);
    // Settings_Write takes the geometry from the place, not from the record, so the values just
    // read have to be handed back this way for the second file to equal the first.
    const WindowPlace again{back.GEN_Pos_X, back.GEN_Pos_Y, back.GEN_Width, back.GEN_Height,
                            double(back.RC_Width)};
    ASSERT_TRUE(Settings_Write(back, backCol, m_paths, again));
    EXPECT_EQ(QString::fromUtf8(fileBytes()), QString::fromUtf8(first));
}

TEST_F(SettingsTest, AFreshFileHoldsExactlyTheKeysInTheirOrder) {
    load();
    sts.Run_App = true;
    sts.FNT_Size = 16; // none of the five sizes: written as index 1
    ASSERT_TRUE(Settings_Write(sts, col, m_paths, {}));
    IniFile ini;
    ASSERT_TRUE(ini.load(m_paths.settingsFile));

    QStringList omr;
    for (int i = 1; i <= 14; ++i)
        omr << QStringLiteral("Min_%1").arg(i) << QStringLiteral("Max_%1").arg(i);
    QStringList osc{"Grid", "Meter", "Scroll", "Path"};
    for (int i = 0; i <= 24; ++i)
        osc << QStringLiteral("Color_%1").arg(i);
    for (int i = 0; i <= 11; ++i)
        osc << QStringLiteral("Color_Scale_%1").arg(i);
    // Sections and keys are compared as ordered lists, so a new, dropped or moved key fails the
    // test. A change to the file's layout has to be made here as well.
    const std::vector<std::pair<QString, QStringList>> layout{
        {"SET",
         {"Run_App", "Run_Loc_1", "Run_Loc_2", "Style", "Language", "Full_Screen", "RC_Width",
          "Page_Index"}},
        {"CON", {"Type", "Port", "Name", "Addr", "Auto", "BGnd"}},
        {"GEN",
         {"Path", "Pos_X", "Pos_Y", "Width", "Height", "Offset", "OffsetD", "Snap", "SnapG",
          "Guide"}},
        {"FNT", {"Family", "Size", "Style", "Color"}},
        {"COL",
         {"Msg_Action", "Msg_Complite", "Msg_Warning", "Msg_Error", "RC_Gas", "RC_Petrol",
          "RC_LowLevel", "RC_Led_Off", "Max_CurrData", "OMR_Optimal", "OMR_Over", "OMR_CurrOptim",
          "OMR_CurrOver"}},
        {"FCC", {"Consump", "Speed", "RPM", "CostD", "CostG"}},
        {"GLS", {"Dim", "BarVolt", "Sensitiv"}},
        {"LOG", {"Active", "Frequency"}},
        {"OMR", omr},
        {"OSC", osc},
    };
    QStringList sections;
    for (const auto& [section, keys] : layout) {
        sections << section;
        EXPECT_EQ(ini.keys(section), keys) << section.toStdString();
    }
    EXPECT_EQ(ini.sections(), sections);

    // Spot checks of the value encodings.
    const std::vector<std::tuple<const char*, const char*, const char*>> values{
        {"SET", "Run_App", "1"},
        {"SET", "Full_Screen", "0"},
        {"CON", "Type", "1"},
        {"FNT", "Size", "1"},
        {"FNT", "Style", "0"},
        {"FNT", "Color", "White"},
        {"COL", "Msg_Action", "Lime"},
        {"COL", "Max_CurrData", "#FF6BD2EE"},
        {"OSC", "Color_0", "#FF6BD2EE"},
        {"OSC", "Color_12", "Lightskyblue"},
        {"OSC", "Color_Scale_11", "Springgreen"},
        {"OMR", "Min_13", "1300"},
    };
    // "?" is the answer for an absent key and equals none of the expected values, so a missing key
    // fails too.
    for (const auto& [section, key, value] : values)
        EXPECT_EQ(ini.readString(section, key, "?"), value) << section << "/" << key;
}

// Whatever is in a damaged file, what cannot be read keeps its default.
TEST_F(SettingsTest, DamagedFilesGiveDefaultsForWhatCannotBeRead) {
    // A fixed seed keeps the junk the same from run to run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char(byte(rng));

    const std::vector<std::pair<const char*, QByteArray>> wholeFiles{
        {"empty", QByteArray()},
        {"binary junk", junk},
        {"utf-16 bom only", QByteArray("\xFF\xFE")},
        {"nul bytes", QByteArray(64, '\0')},
    };
    for (const auto& [name, bytes] : wholeFiles) {
        SCOPED_TRACE(name);
        loadFrom(bytes);
        EXPECT_FALSE(sts.Run_App);
        EXPECT_EQ(sts.Style, "Transparent");
        EXPECT_EQ(sts.RC_Width, 130);
        EXPECT_EQ(sts.GEN_Width, 800);
        EXPECT_EQ(sts.GEN_Path, m_paths.locationFolder);
        EXPECT_EQ(sts.FNT_Size, 14); // a file without the key
        EXPECT_EQ(sts.FNT_Color, colors::White);
        EXPECT_EQ(col.COL_Colors[Msg_Action], colors::Lime);
        EXPECT_EQ(col.COL_Colors[Max_CurrData], 0xFF6BD2EEu);
        EXPECT_EQ(sts.OMR_Max[14], 200);
    }

    loadFrom("[SET]\nRun_App=1\nRC_Width=wide\nFull_Screen=maybe\nPage_Index=0x\n"
             "[CON]\nType=bt\n[GEN]\nWidth=1e3\nOffset=yes\nSnapG=\n"
             "[FNT]\nSize=big\nStyle=bold\nColor=Nonsense\n"
             "[COL]\nMsg_Action=Nonsense\n[FCC]\nSpeed=3.5\n[OMR]\nMin_1=--5\n"
             "[OSC]\nColor_0=#GG0000\nScroll=off\n");
    // Numbers and flags have to be readable as a whole: 3.5 is not cut to 3, nor 1e3 to 1. Each
    // falls back to its own default.
    EXPECT_EQ(sts.RC_Width, 130);
    EXPECT_FALSE(sts.Full_Screen);
    EXPECT_EQ(sts.Page_Index, 1);
    EXPECT_TRUE(sts.CON_Type);
    EXPECT_EQ(sts.GEN_Width, 800);
    EXPECT_TRUE(sts.GEN_Offset);
    EXPECT_EQ(sts.GEN_SnapG, 20);
    EXPECT_EQ(sts.FNT_Size, 14);
    EXPECT_EQ(sts.FNT_Style, 0);
    EXPECT_EQ(sts.FNT_Color, colors::White);
    // Colours differ from numbers here. The result is not the item's default Lime but the font
    // colour, which is itself White because its own value was unreadable.
    EXPECT_EQ(col.COL_Colors[Msg_Action], colors::White);
    EXPECT_EQ(sts.FCC_Speed, 300);
    EXPECT_EQ(sts.OMR_Min[1], 1000);
    EXPECT_EQ(col.OSC_Colors[0], colors::White);
    EXPECT_TRUE(sts.OSC_Scroll);

    // A section missing altogether leaves its values alone while the rest is read.
    loadFrom("[SET]\nRun_App=1\nStyle=Light\n[FCC]\nRPM=2100\n");
    EXPECT_EQ(sts.FCC_RPM, 2100);
    EXPECT_EQ(col.COL_Colors[Msg_Warning], colors::Red);
    EXPECT_EQ(col.COL_Colors[RC_Led_Off], colors::Gray);
    EXPECT_EQ(col.COL_Colors[Max_CurrData], 0xFF6BD2EEu); // its default, as no key was there
    EXPECT_EQ(col.OSC_Scale_Colors[0], colors::White);
}

TEST_F(SettingsTest, WriteIntoAMissingFolderFails) {
    // Loading needs no folder and still yields defaults. Saving does not create the missing folder
    // but reports the failure.
    QDir(m_paths.userDataFolder).removeRecursively();
    load();
    QString error;
    EXPECT_FALSE(Settings_Write(sts, col, m_paths, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(m_paths.settingsFile));
}

// The file is replaced whole: a save that cannot complete leaves the previous file as it was.
// The failure is forced with a file name that leaves no room for the save's temporary name
// beside it, which holds even for a user who may write everywhere.
TEST_F(SettingsTest, AFailedWriteLeavesThePreviousFileIntact) {
    const QString name = QString(251, u'v'); // + ".ini" is 255 bytes, the longest name allowed
    // Paths_Resolve only works out the names, so the folder is made by hand below. The long name
    // serves as both folder and base name; at 251 bytes it still fits as a folder.
    Paths p = Paths_Resolve(m_tmp.filePath("opt/Vendor/Prog/") + name, m_tmp.filePath("Documents"));
    ASSERT_EQ(p.settingsFile, m_tmp.filePath("Documents/Vendor/") + name + "/" + name + ".ini");
    ASSERT_TRUE(QDir().mkpath(p.userDataFolder));
    const QByteArray before = "[SET]\nRun_App=1\nStyle=Dark\n";
    {
        // The inner scope closes the file, so its bytes are on disk before Settings_Default reads
        // them.
        QFile f(p.settingsFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
        ASSERT_EQ(f.write(before), before.size());
    }

    STS_Record s;
    ColorTables c;
    Settings_Default(s, c, p, kWorkArea);
    // Proves that the long-named file was really found and read; Dark is not the default style.
    ASSERT_EQ(s.Style, "Dark");
    s.Style = "Light";
    QString error;
    EXPECT_FALSE(Settings_Write(s, c, p, {}, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(p.settingsFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // A single file means that the failed save left no temporary file behind.
    EXPECT_EQ(QDir(p.userDataFolder).entryList(QDir::Files).size(), 1);
}

TEST(StyleColours, FollowTheStyleNameExactly) {
    struct Case {
        const char* style;
        Argb accent;
        Argb line;
        Argb fill;
    };
    constexpr Argb W = colors::White, B = colors::Black;
    // Only Light and Classic swap the line and fill colours. The last three rows show that a name
    // in the wrong case, with a trailing space or empty gets the same colours as Transparent.
    const std::vector<Case> cases{
        {"Air", 0xFF65C8E0, B, W},          {"Amakrits", 0xFF66F8E3, B, W},
        {"Aqua", 0xFF009DFA, B, W},         {"Blend", 0xFFF69E2D, B, W},
        {"Dark", 0xFFF69E2D, B, W},         {"Golden", 0xFFFAA800, B, W},
        {"Light", 0xFF2080E0, W, B},        {"Ruby", 0xFFFA0300, B, W},
        {"RubyGraphite", 0xFFFA0300, B, W}, {"Classic", 0xFF6BD2EE, W, B},
        {"Transparent", 0xFF6BD2EE, B, W},  {"light", 0xFF6BD2EE, B, W},
        {"Ruby ", 0xFF6BD2EE, B, W},        {"", 0xFF6BD2EE, B, W},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const QString style = QString::fromLatin1(c.style);
        EXPECT_EQ(Style_Accent(style), c.accent);
        EXPECT_EQ(Style_Line_Color(style), c.line);
        EXPECT_EQ(Style_Fill_Color(style), c.fill);
    }
}

// Window numbers no desktop can show are held to what a window can have, so that the window's
// rectangle and the arithmetic on its edges stay within range.
TEST_F(SettingsTest, AbsurdWindowNumbersAreHeldToWhatAWindowCanHave) {
    struct Case {
        const char* value;
        qint32 position;
        qint32 extent; // width, height, strip width, gap, snap distance
    };
    // One number is tried as a position and as an extent. Positions may be negative, extents stop
    // at 0, so -5 stays -5 for Pos_X but becomes 0 for Width. $80000000 is taken as a signed
    // 32-bit number, hence the lowest value and not a large positive one.
    const std::vector<Case> cases{
        {"2147483647", kMaxWindowCoordinate, kMaxWindowExtent},
        {"-2147483648", kMinWindowCoordinate, 0},
        {"$7FFFFFFF", kMaxWindowCoordinate, kMaxWindowExtent},
        {"$80000000", kMinWindowCoordinate, 0},
        {"40000", kMaxWindowCoordinate, kMaxWindowExtent},
        {"-40000", kMinWindowCoordinate, 0},
        {"-5", -5, 0},
        {"1500", 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const QByteArray v(c.value);
        loadFrom("[SET]\nRun_App=1\nRC_Width=" + v + "\n[GEN]\nPos_X=" + v + "\nPos_Y=" + v +
                 "\nWidth=" + v + "\nHeight=" + v + "\nOffsetD=" + v + "\nSnapG=" + v + "\n");
        EXPECT_EQ(sts.GEN_Pos_X, c.position);
        EXPECT_EQ(sts.GEN_Pos_Y, c.position);
        EXPECT_EQ(sts.GEN_Width, c.extent);
        EXPECT_EQ(sts.GEN_Height, c.extent);
        EXPECT_EQ(sts.RC_Width, c.extent);
        EXPECT_EQ(sts.GEN_OffsetD, c.extent);
        EXPECT_EQ(sts.GEN_SnapG, c.extent);
    }
}

// A disk that fills up while the settings are saved at close: whatever point the save stops
// at, the previous file stays whole and the failure is said.
TEST_F(SettingsTest, AFullDiskKeepsThePreviousFileWholeAndSaysSo) {
    load();
    sts.Style = "Dark";
    ASSERT_TRUE(Settings_Write(sts, col, m_paths, {}, nullptr));
    const QByteArray before = fileBytes();
    // Makes sure that a limit of 1000 bytes stops the save partway through the file instead of
    // letting it finish.
    ASSERT_GT(before.size(), 1000);
    sts.Style = "Light";
    // From no room at all to one byte less than the old file. The new content needs more than the
    // old, as Light is a letter longer than Dark, so every one of these saves must fail.
    for (const rlim_t room : {rlim_t(0), rlim_t(1), rlim_t(1000), rlim_t(before.size() - 1)}) {
        SCOPED_TRACE(room);
        QString error;
        bool saved = true;
        {
            // The limit lives only as long as this block, so the checks below run without it.
            test::FileSizeLimit full(room);
            ASSERT_TRUE(full.active());
            saved = Settings_Write(sts, col, m_paths, {}, &error);
        }
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(QDir(m_paths.userDataFolder).entryList(QDir::Files),
                  QStringList{QFileInfo(m_paths.settingsFile).fileName()});
    }
    // With room again the new value is stored.
    ASSERT_TRUE(Settings_Write(sts, col, m_paths, {}, nullptr));
    // Run_App is still 0 in this file, but Style is read either way, so the stored value shows up.
    load();
    EXPECT_EQ(sts.Style, "Light");
}
