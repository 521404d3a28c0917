/*
 * Loads styles and program fonts into the running QApplication and checks the outcome by reading
 * back its style sheet, a label's font and palette, and the returned StyleLoad value. The
 * application style sheet outlives a test, so it is state the tests share, and the one test that
 * sets it directly clears it again at its end. Sheets come from the shipped styles folder or from
 * a temporary folder that the test fills itself. The text, font-family and colour checks compare
 * plain return values or tables and do not call guiApp().
 */
#include "gui_support.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/ui/style.h"
#include "test_support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

// A name with no sheet gives BuiltIn, the same result as Classic, and not Unreadable, which is
// kept for a file that is there but refused. The names list must have Classic at its front; the
// other shipped styles only have to be present, so adding a style does not break this test.
TEST(Styles, NamedStyleLoadsItsSheetAndClassicIsQtsOwnLook) {
    guiApp();
    Paths paths;
    paths.stylesFolder = VODASH_STYLES_DIR;
    STS_Record sts;
    EXPECT_EQ(Style_Load(sts, paths), StyleLoad::Applied); // Transparent
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    sts.Style = "Classic";
    EXPECT_EQ(Style_Load(sts, paths), StyleLoad::BuiltIn);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    sts.Style = "NoSuchStyle";
    EXPECT_EQ(Style_Load(sts, paths), StyleLoad::BuiltIn);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    const QStringList names = Style_Names(paths);
    EXPECT_EQ(names.front(), "Classic");
    for (const char* n : {"Transparent", "Dark", "Light"})
        EXPECT_TRUE(names.contains(n)) << n;
}

TEST(Styles, AStyleThatDoesNotParseLeavesTheBuiltInLookAndSaysSo) {
    guiApp();
    QTemporaryDir dir;
    Paths paths;
    paths.stylesFolder = dir.path();
    QFile broken(dir.path() + "/Broken.style");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text opens with a good rule before the unclosed braces, so a loader that kept the part
    // it could read would leave a sheet behind and fail the emptiness check.
    broken.write("QWidget { color: red; \n QLabel {{{ background: ");
    // Closed before loading, because the bytes may still sit in QFile's buffer and Style_Load
    // opens the file by its own path.
    broken.close();
    STS_Record sts;
    sts.Style = "Broken";
    EXPECT_EQ(Style_Load(sts, paths), StyleLoad::Unreadable);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(sts.Style, "Broken"); // the setting stays
    // A sound sheet passes the same parser, so the refusal above comes from the broken text and
    // not from a check that refuses everything.
    EXPECT_TRUE(Style_Parses("QLabel { color: red; }"));
}

TEST(Styles, StripColoursOfLightAndClassicAreTheReverseOfTheDarkStyles) {
    for (const char* light : {"Classic", "Light"}) {
        EXPECT_EQ(Style_Fill_Color(light), colors::Black) << light;
        EXPECT_EQ(Style_Line_Color(light), colors::White) << light;
    }
    // The names are matched with their case: "classic" in small letters falls in with the dark
    // styles, as does a name no style has.
    for (const char* dark : {"Transparent", "Dark", "Ruby", "classic", "Anything"}) {
        EXPECT_EQ(Style_Fill_Color(dark), colors::White) << dark;
        EXPECT_EQ(Style_Line_Color(dark), colors::Black) << dark;
    }
}

// Every part after Bold brings its own leading space, which is why Italic alone reads " Italic".
// 15 sets all four flags, and 0 sets none and reads Regular.
TEST(Fonts, StyleTextSizeNamesAndFamilies) {
    EXPECT_EQ(Font_StyleText(0), "Regular");
    EXPECT_EQ(Font_StyleText(FontBold | FontUnderline), "Bold UnderLine");
    EXPECT_EQ(Font_StyleText(FontItalic), " Italic");
    EXPECT_EQ(Font_StyleText(15), "Bold Italic UnderLine StrikeOut");
    EXPECT_EQ(Font_SizeNameKey(12), "Minimum");
    EXPECT_EQ(Font_SizeNameKey(30), "Maximum");
    EXPECT_EQ(Font_SizeNameKey(16), "Small");
    // Only neighbours are compared: a family seen again later is listed again.
    EXPECT_EQ(Font_Families({"Arial", "arial", "Courier", "Arial"}),
              QStringList({"Arial", "Courier", "Arial"}));
    // The family is chosen, whichever foundry supplies it.
    EXPECT_EQ(Font_Families({"C059 [UKWN]", "C059 [urw]", "Nimbus Sans [URW ]", "Serif"}),
              QStringList({"C059", "Nimbus Sans", "Serif"}));
}

TEST(Fonts, ControlTakesTheProgramFontOverTheStyle) {
    guiApp();
    // The sheet contradicts the settings below in colour, size and weight, so each check shows
    // which of the two won.
    qApp->setStyleSheet("QLabel { color: red; font-size: 9pt; font-weight: bold; }");
    QLabel label("x");
    STS_Record sts;
    sts.FNT_Size = 24;
    sts.FNT_Style = FontItalic | FontStrikeOut;
    // The value is ARGB: FF opaque, 00 red, FF green, 00 blue, hence QColor(0, 255, 0) below.
    sts.FNT_Color = 0xFF00FF00;
    Font_ApplyControl(&label, sts);
    // The label is never shown, so its style has to be resolved by hand before the font and
    // palette are read.
    label.ensurePolished();
    EXPECT_EQ(label.font().pointSize(), 24);
    EXPECT_TRUE(label.font().italic());
    EXPECT_TRUE(label.font().strikeOut());
    // A flag that is not set counts too: FNT_Style lacks FontBold, and that takes away the sheet's
    // bold.
    EXPECT_FALSE(label.font().bold());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Cleared so that the red bold labels do not carry over into a later test in the same process.
    qApp->setStyleSheet({});
}

TEST(Colours, SetToAllGivesEveryItemTheFontColour) {
    STS_Record sts;
    ColorTables col;
    Settings_AssignDefaults(sts, col, Paths{}, QRect(0, 0, 800, 600));
    // Set after the defaults, so that nothing they put into the record replaces the yellow.
    sts.FNT_Color = colors::Yellow;
    Colors_SetAll(sts, col);
    // Items are counted from 1 up to and including kColItemCount; index 0 is not looked at.
    for (int i = 1; i <= kColItemCount; ++i)
        EXPECT_EQ(col.COL_Colors[i], colors::Yellow) << colItemName(i).toStdString();
}

// A style asking for sizes no screen shows, or a file far larger than any style, is not applied:
// the built-in look stays and the caller says so, as for a style that does not parse.
TEST(Styles, AbsurdSizesOrAHugeFileLeaveTheBuiltInLook) {
    guiApp();
    QTemporaryDir dir;
    Paths paths;
    paths.stylesFolder = dir.path();
    STS_Record sts;
    sts.Style = "Hostile";
    struct Case {
        const char* sheet;
        StyleLoad result;
    };
    // The refused sizes are written in different ways: a plain number, an exponent (1e8px), no
    // unit at all, inside the font shorthand, and in em. The accepted sheet has long digit runs in
    // an object name, a quoted family, a colour and a url, so a check that simply looked for large
    // numbers would refuse it.
    const Case cases[] = {
        {"QLabel { font-size: 2147483647px; }", StyleLoad::Unreadable},
        {"QWidget { min-width: 100000000px; }", StyleLoad::Unreadable},
        {"QFrame#Panel { border: 1e8px solid #3a3a3a; }", StyleLoad::Unreadable},
        {"QPushButton { padding: 99999; }", StyleLoad::Unreadable},
        {"QLabel { font: bold 5000pt \"Sans\"; }", StyleLoad::Unreadable},
        {"QTabBar::tab { height: 900em; }", StyleLoad::Unreadable},
        // Numbers that are no sizes, and sizes a large screen shows.
        {"QLabel#B123456789 { font: 700 40px \"Font 123456789\"; color: rgba(255,255,255,255); "
         "background: #123456; border-image: url(./p123456789.png); font-weight: 900; }",
         StyleLoad::Applied},
        {"QWidget { min-width: 3840px; font-size: 72pt; }", StyleLoad::Applied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        QFile f(dir.path() + "/Hostile.style");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.sheet);
        f.close();
        EXPECT_EQ(Style_Load(sts, paths), c.result);
        // The expected sheet state follows from the result: refused means empty, applied means not
        // empty.
        EXPECT_EQ(qApp->styleSheet().isEmpty(), c.result == StyleLoad::Unreadable);
    }
    // A style of many megabytes, each line of it harmless: not read at all.
    QFile f(dir.path() + "/Hostile.style");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray line = "QLabel { color: red; }\n";
    // Each line is 23 bytes, and the loop goes on until the total is past three times the limit,
    // so only the size can be the reason for the refusal.
    for (qint64 written = 0; written <= kMaxStyleFileBytes * 3; written += line.size())
        f.write(line);
    f.close();
    EXPECT_EQ(Style_Load(sts, paths), StyleLoad::Unreadable);
    // The last case above left its sheet applied, so an empty sheet here also shows that a refused
    // file takes the earlier style away.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}
