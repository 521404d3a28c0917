/*
 * Checks a table of named colours, the conversions between colours and text in both directions,
 * and the adjustment that makes a text colour readable on a background. The table is compared with
 * Qt's own list, the conversions are first pinned one way at a time by tables of cases, and a
 * round trip then joins them. Colours are 32-bit words with alpha in the top byte, then red, green
 * and blue, so 0xFFFF0000 is opaque red. The tests share no state and can run in any order.
 */
#include "settings/colors.h"
#include "settings/contrast.h"

#include <QColor>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

using vodash::Argb;
using vodash::colorKeywords;
using vodash::colorToText;
using vodash::contrastRatio;
using vodash::kReadableContrast;
using vodash::readableOn;
using vodash::textToColor;

// The keyword list must be exactly the CSS/SVG named colours; Qt carries the same list, so it is
// an independent reference for both names and values.
TEST(ColorKeywords, AreThe147CssKeywordsWithQtsValues) {
    const auto keywords = colorKeywords();
    EXPECT_EQ(keywords.size(), 147u);

    QSet<QString> ours;
    // A null string sorts before a non-empty one, so the first keyword passes the order check
    // without a special case.
    QString previous;
    for (const vodash::NamedColor& c : keywords) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(name, name.left(1).toUpper() + name.mid(1).toLower()) << "one capital only";
        EXPECT_LT(previous.compare(name, Qt::CaseInsensitive), 0) << "alphabetical, no repeats";
        previous = name;
        const QColor qt = QColor::fromString(name.toLower());
        ASSERT_TRUE(qt.isValid());
        EXPECT_EQ(c.value, Argb(qt.rgba()));
        ours.insert(name.toLower());
    }

    QSet<QString> qtNames;
    QMap<Argb, QString> firstName; // per value, the alphabetically first of Qt's names
    for (const QString& n : QColor::colorNames()) {
        // Qt also lists this name, but the keyword table has no such entry; leaving it in would
        // make the set comparison below fail.
        if (n == u"transparent")
            continue;
        qtNames.insert(n.toLower());
        const Argb v = QColor::fromString(n).rgba();
        // The lower name wins whatever order Qt lists them in: for 0xFF00FFFF both "aqua" and
        // "cyan" turn up, and "aqua" stays.
        if (!firstName.contains(v) || n.toLower() < firstName[v])
            firstName[v] = n.toLower();
    }
    EXPECT_EQ(ours, qtNames);

    // Values shared by two keywords (Aqua/Cyan, Gray/Grey, ...) are written by the first name.
    for (auto it = firstName.cbegin(); it != firstName.cend(); ++it)
        EXPECT_EQ(colorToText(it.key()).toLower(), it.value());
}

// A keyword is written only when all 32 bits match: 0x00FF0000 has the channels of red but zero
// alpha, so it comes out in hexadecimal. Hexadecimal text has eight capital digits, padded with
// zeros.
TEST(ColorText, WritesTheFirstKeywordNullOrHex) {
    struct Case {
        Argb color;
        const char* text;
    };
    const std::vector<Case> cases{
        {0xFF808080, "Gray"},      {0xFF00FFFF, "Aqua"},        {0xFFFF00FF, "Fuchsia"},
        {0xFFA9A9A9, "Darkgray"},  {0xFF00FF7F, "Springgreen"}, {0xFF87CEFA, "Lightskyblue"},
        {0xFFFFFFFF, "White"},     {0xFF000000, "Black"},       {0x00000000, "Null"},
        {0xFF6BD2EE, "#FF6BD2EE"}, {0x00FF0000, "#00FF0000"},   {0x7FFF0000, "#7FFF0000"},
        {0x0000000A, "#0000000A"}, {0xFFABCDEF, "#FFABCDEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorToText(c.color), QString::fromLatin1(c.text));
    }
}

TEST(ColorText, ReadsKeywordsHexAndDecimalAndRejectsTheRest) {
    struct Case {
        const char* text;
        // Empty means the text was refused. That differs from the colour 0, which "null" and blank
        // text give.
        std::optional<Argb> color;
    };
    // A short hexadecimal number is filled with zeros on the left, so "#FF" is blue with zero
    // alpha, not an opaque shorthand. Decimal text may be signed, and -1 wraps to 0xFFFFFFFF.
    // Values past 32 bits are refused, not cut: "#1FFFFFFFF" has nine digits and 4294967296 is
    // 2^32.
    const std::vector<Case> cases{
        {"red", 0xFFFF0000},
        {"RED", 0xFFFF0000},
        {"claRed", 0xFFFF0000},
        {"CLARED", 0xFFFF0000},
        {"Cyan", 0xFF00FFFF},
        {"Grey", 0xFF808080},
        {"null", 0x00000000},
        {"claNull", 0x00000000},
        {"#FFFF0000", 0xFFFF0000},
        {"#ffff0000", 0xFFFF0000},
        {"xFFFF0000", 0xFFFF0000},
        {"XFFFF0000", 0xFFFF0000},
        {"$FFFF0000", 0xFFFF0000},
        {"#FF", 0x000000FF},
        {"4294901760", 0xFFFF0000},
        {"4294967295", 0xFFFFFFFF},
        {"255", 0x000000FF},
        {"-1", 0xFFFFFFFF},
        {"", 0x00000000},
        {"  ", 0x00000000},
        {"Nonsense", std::nullopt},
        {"cla", std::nullopt},
        {"claNonsense", std::nullopt},
        {"#", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#1FFFFFFFF", std::nullopt},
        {"#-1", std::nullopt},
        {"#0x10", std::nullopt},
        {"# FF", std::nullopt},
        {"x+FF", std::nullopt},
        {"$", std::nullopt},
        {"4294967296", std::nullopt},
        {"12px", std::nullopt},
        {"Light blue", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToColor(QString::fromLatin1(c.text)), c.color);
    }
}

TEST(ColorText, EveryWrittenColourReadsBackTheSame) {
    std::vector<Argb> colors{0x00000000, 0xFF6BD2EE, 0x80102030, 0x00FFFFFF, 0x12345678};
    for (const vodash::NamedColor& c : colorKeywords())
        colors.push_back(c.value);
    // Values are compared, not names: the value of Cyan is written as "Aqua" and still reads back
    // equal.
    for (Argb c : colors) {
        SCOPED_TRACE(colorToText(c).toStdString());
        EXPECT_EQ(textToColor(colorToText(c)), c);
    }
}

TEST(Contrast, TextsAreMovedJustFarEnoughToRead) {
    struct Case {
        Argb color, background;
        bool unchanged;
    };
    // Both directions are covered: white on near-white has to darken, black on a dark background
    // has to lighten. The last row has ample contrast in its channels but zero alpha, so it must
    // at least become opaque.
    for (Case c : {Case{0xFFFFFFFF, 0xFFF4F6F8, false}, Case{0xFFFFFF00, 0xFFFFFFFF, false},
                   Case{0xFF000000, 0xFF1B1F24, false}, Case{0xFFFFFFFF, 0xFF1B1F24, true},
                   Case{0x00FFFFFF, 0xFF000000, false}}) {
        SCOPED_TRACE(QString::number(c.color, 16).toStdString());
        const Argb shown = readableOn(c.color, c.background);
        EXPECT_GE(contrastRatio(shown, c.background), kReadableContrast);
        EXPECT_EQ(shown >> 24, 0xFFu); // always opaque
        // False only means that the result is not compared with the input; the contrast and alpha
        // checks above hold for each row.
        if (c.unchanged) {
            EXPECT_EQ(shown, c.color);
        }
    }
    // The hue stays: a yellow on white becomes a darker yellow, not black.
    const Argb yellow = readableOn(0xFFFFFF00, 0xFFFFFFFF);
    // Black would fail here because its red is 0. Blue starts at 0 and must stay there, or the
    // yellow would turn greyish.
    EXPECT_GT((yellow >> 16) & 0xFF, 0x40u);
    EXPECT_EQ(yellow & 0xFF, 0u);
    // Black on white gives the largest ratio of the usual formula: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(contrastRatio(0xFF000000, 0xFFFFFFFF), 21.0, 0.01);
}
