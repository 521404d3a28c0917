/*
 * Feeds small layout texts to the reader and compares the boxes, elements, colours and geometry
 * that come out, then sends layouts back through the writer. Most tests go through read(), which
 * needs no disk; saving one box, judging the state of a file and setting a file aside use a
 * temporary folder. Geometry index 1 or 2 stands for the keys ending in _1 or _2. The boxes are a
 * dense list counted from zero, while the sections count from one and may have gaps. Expected
 * values spell out the fallback rules, so a changed default shows up here first.
 */
#include "display/layout_file.h"
#include "settings/ini_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {
// Differs from white and from the colours named in the texts, so a result equal to it can only
// have come from the fallback.
constexpr Argb kFont = 0xFFFFFF00; // the settings font colour in these tests

// Parses in memory and hands kFont to the reader as the colour for elements whose own colour is
// absent or unreadable.
Layout read(const QByteArray& text) {
    IniFile ini;
    ini.parse(text);
    return Layout_Read(ini, kFont);
}
} // namespace

TEST(LayoutFile, ReadsOnlyTheFirstFiftySectionsInOrder) {
    // Section 3 stands before section 1 in the text, yet the boxes come out by section number.
    // Section 60 is past the limit of fifty and gives no box.
    const Layout l = read("[GEN_60]\nTag=9\n[GEN_3]\nTag=3\n[GEN_1]\nTag=1\n");
    ASSERT_EQ(l.boxes.size(), 2u);
    EXPECT_EQ(l.boxes[0].channel, 1);
    EXPECT_EQ(l.boxes[1].channel, 3);
}

TEST(LayoutFile, PagesAndTheirContainers) {
    // The second section has no Page key and gets page 1. Page 7 lands in container 2 and page 0
    // in container 0, so a number out of the usual range still has a container to go to.
    const Layout l = read("[GEN_1]\nPage=7\n[GEN_2]\n[GEN_3]\nPage=0\n");
    EXPECT_EQ(containerPage(l.boxes[0].page), 2);
    EXPECT_EQ(l.boxes[1].page, 1);
    EXPECT_EQ(containerPage(l.boxes[2].page), 0);
}

TEST(LayoutFile, ElementCountsWrapAndUnbuiltTypesAreSkipped) {
    QByteArray text = "[GEN_1]\nTag=6\nObj=300\n";
    const Layout many = read(text);
    EXPECT_EQ(many.boxes[0].elements.size(), 44u); // 300 mod 256, all of type 0
    // Of the three declared elements, type 21 builds nothing and is dropped, so the list is
    // shorter than Obj says. An index in elements is therefore not always the number in the Obj
    // key.
    const Layout timers = read("[GEN_1]\nTag=16\nObj=3\nObj1_Type=6\nObj2_Type=13\nObj3_Type=21\n");
    ASSERT_EQ(timers.boxes[0].elements.size(), 2u); // the button and its own timer
    EXPECT_EQ(timers.boxes[0].elements[0].type, 6);
    EXPECT_EQ(timers.boxes[0].elements[1].type, 13);
}

TEST(LayoutFile, MissingGeometryTakesItsDefaults) {
    // Pos_X_1=0 comes back as 4: a zero position counts as missing. The percentages are cut to
    // whole numbers, so 20 % of 96 is 19.2 and becomes 19.
    const Layout l = read("[GEN_1]\nTag=6\nWidth_1=130\nHeight_1=96\nPos_X_1=0\nPos_Y_1=4\n"
                          "Obj=1\nObj1_Type=3\nObj1_Height_1=50\n");
    const LayoutBox& b = l.boxes[0];
    EXPECT_EQ(b.set[1], (Geometry{130, 96, 4, 4}));
    EXPECT_EQ(b.set[2], (Geometry{39, 19, 4, 4})); // 30 % and 20 % of the box as built
    // The element's missing width is 30 % of its box, 130 * 30 / 100 = 39, while its given height
    // of 50 stands. Each value falls back on its own.
    EXPECT_EQ(b.elements[0].set[1], (Geometry{39, 50, 4, 4}));
}

TEST(LayoutFile, ColoursByNameOrNumberWithTheirFallbacks) {
    const Layout l = read("[GEN_1]\nObj=5\nObj1_Type=1\nObj1_Color=Peru\nObj2_Type=3\n"
                          "Obj2_Color=#FF6BD2EE\nObj3_Type=3\nObj3_Color=Nonsense\n"
                          "Obj4_Type=9\nObj5_Type=9\nObj5_Color=Null\n");
    const auto& e = l.boxes[0].elements;
    EXPECT_EQ(e[0].color, 0xFFCD853Fu);
    EXPECT_EQ(e[1].color, 0xFF6BD2EEu);
    EXPECT_EQ(e[2].color, kFont); // unreadable text colour
    EXPECT_EQ(e[3].color, kFont); // an image without colour takes the font colour
    EXPECT_EQ(e[4].color, kFont); // and so does an image of colour 0
    // The writer prefers a name where the colour has one, and otherwise gives alpha, red, green
    // and blue in capital hex digits. The reader above takes both forms.
    EXPECT_EQ(layoutColorText(0xFF6BD2EE), "#FF6BD2EE");
    EXPECT_EQ(layoutColorText(0xFFCD853F), "Peru");
    // An empty colour on a text or a button is no colour at all: it must not hide the text.
    const Layout empty = read("[GEN_1]\nObj=2\nObj1_Type=3\nObj1_Color=\nObj2_Type=33\n"
                              "Obj2_Color=  \n");
    // Without this size check a reader that dropped both elements would pass, since the loop below
    // would have nothing to compare.
    ASSERT_EQ(empty.boxes[0].elements.size(), 2u);
    for (const LayoutElement& el : empty.boxes[0].elements)
        EXPECT_EQ(el.color, kFont) << "type " << el.type;
}

TEST(LayoutFile, FullWriterOrderAndRoundTrip) {
    Layout l;
    LayoutBox osc;
    osc.channel = 25;
    osc.page = 3;
    osc.set[1] = {300, 200, 10, 20};
    osc.set[2] = {90, 40, 4, 4};
    osc.expand = 90;
    osc.view[1] = osc.view[6] = true;
    osc.range[3] = 400;
    // Index 0 of the geometry stays at its default, because the file has keys for sets 1 and 2
    // only. Anything set there could not survive the round trip.
    osc.elements = {
        LayoutElement{30, 0xFF112233, 0, {Geometry{}, {280, 150, 4, 4}, {84, 30, 4, 4}}},
        LayoutElement{32, kFont, 2, {Geometry{}, {30, 150, 250, 4}, {9, 30, 4, 4}}},
        LayoutElement{36, colors::White, 0, {Geometry{}, {280, 20, 4, 170}, {84, 8, 4, 4}}}};
    LayoutBox fuel;
    fuel.channel = 16;
    fuel.page = 0;
    fuel.set[1] = {130, 96, 4, 4};
    fuel.set[2] = {39, 19, 4, 4};
    // The timer has no geometry at all. It must be read back with zeros and not with the 30 % and
    // 20 % defaults, or the comparison at the end fails.
    fuel.elements = {
        LayoutElement{18, colors::White, 0, {Geometry{}, {60, 30, 4, 4}, {18, 6, 4, 4}}},
        LayoutElement{13, colors::White, 0, {}}};
    l.boxes = {osc, fuel};
    IniFile ini;
    Layout_Write(l, ini);
    EXPECT_EQ(ini.sections(), QStringList({"GEN_1", "GEN_2"}));
    // The order of the keys is part of the file format here, so the list is compared by position.
    const QStringList keys = ini.keys("GEN_1");
    EXPECT_EQ(keys.mid(0, 12),
              QStringList({"Tag", "Page", "Width_1", "Height_1", "Pos_X_1", "Pos_Y_1", "Width_2",
                           "Height_2", "Pos_X_2", "Pos_Y_2", "Expand", "View_1"}));
    // View flags that are off leave no key, so View_6 follows View_1 directly. Ranges are not
    // skipped that way: Range_1 is there although this test sets range 3 only.
    EXPECT_EQ(keys.mid(12, 2), QStringList({"View_6", "Range_1"}));
    EXPECT_EQ(ini.readString("GEN_1", "Obj2_Scale", ""), "2");
    // Type 32 is saved without its colour and takes the font colour again on reading. That is why
    // the element above is built with kFont; another colour would be lost.
    EXPECT_FALSE(ini.hasKey("GEN_1", "Obj2_Color"));
    EXPECT_FALSE(ini.hasKey("GEN_1", "Obj3_Color")); // track bars carry no colour
    EXPECT_EQ(ini.keys("GEN_2").filter("Obj2_"), QStringList{"Obj2_Type"}); // the timer
    // Must read with the same font colour the elements were built with, since colours that are not
    // saved are filled in from it.
    EXPECT_EQ(Layout_Read(ini, kFont), l);
}

TEST(LayoutFile, SingleBoxUpdateKeepsTheRestOfTheFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/vodash.loc";
    Layout l = read("[GEN_1]\nTag=1\nObj=1\nObj1_Type=3\n[GEN_2]\nTag=2\nCustom=7\n");
    ASSERT_TRUE(Layout_Save(path, l));
    IniFile before;
    before.load(path);
    // Puts a key the layout code does not know into the file itself, so the one-box save below has
    // something foreign to preserve.
    before.writeString("GEN_2", "Custom", "7");
    ASSERT_TRUE(before.save(path));
    l.boxes[1].set[1] = {200, 100, 50, 60};
    // The last argument is the box's index from zero, so 1 updates section GEN_2. The checks below
    // look at the changed position, the foreign key in the same section and an element of the
    // other section.
    ASSERT_TRUE(Layout_SaveBox(path, l.boxes[1], 1));
    IniFile after;
    after.load(path);
    EXPECT_EQ(after.readInteger("GEN_2", "Pos_X_1", 0), 50);
    EXPECT_EQ(after.readString("GEN_2", "Custom", ""), "7");
    EXPECT_EQ(after.readInteger("GEN_1", "Obj1_Type", 0), 3);
    EXPECT_FALSE(Layout_Save(dir.path() + "/missing/x.loc", l)); // cannot be written
}

TEST(LayoutFile, DeletedBoxLeavesDenseSections) {
    Layout l = read("[GEN_1]\nTag=1\n[GEN_2]\nTag=2\n[GEN_3]\nTag=3\n");
    // Removes the middle box. The writer numbers sections by place in the list, so the box with
    // Tag 3 moves from GEN_3 to GEN_2 and no gap remains.
    l.boxes.erase(l.boxes.begin() + 1);
    IniFile ini;
    Layout_Write(l, ini);
    EXPECT_EQ(ini.sections(), QStringList({"GEN_1", "GEN_2"}));
    EXPECT_EQ(ini.readInteger("GEN_2", "Tag", 0), 3);
}

TEST(LayoutFile, DamagedFilesLoadWhatTheyCan) {
    // Binary bytes, the zero byte included: the length is the literal's own.
    static const char binary[] =
        "\x00\x01\xff[GEN_1\n=\n[GEN_2]\nTag=abc\nObj=-5\nObj1_Type=999999999999\n";
    // The length is passed for the binary text because QByteArray would otherwise stop at its
    // first zero byte and test an empty file.
    const QByteArray damaged[] = {
        QByteArray(),
        QByteArray(binary, sizeof binary - 1),
        QByteArray("[GEN_1]\nTag=6\nWidth_1=99999999999999\nObj=2\nObj1_Type=x\nObj2_Color=\n"),
        QByteArray("[gen_1]\ntag=7\nobj=1\nobj1_type=3\nobj1_width_1=55\n"),
    };
    // Mainly shows that reading comes to an end on such input. A count of -5 is 251 modulo 256, so
    // the limit of 255 elements holds even there.
    for (const QByteArray& d : damaged) {
        const Layout l = read(d);
        for (const LayoutBox& b : l.boxes)
            EXPECT_LE(b.elements.size(), 255u);
    }
    // Index 3 is the lower-case text: section and key names match whatever their case. Keep the
    // index in step when adding entries to the list.
    const Layout lower = read(damaged[3]);
    ASSERT_EQ(lower.boxes.size(), 1u);
    EXPECT_EQ(lower.boxes[0].channel, 7);
    EXPECT_EQ(lower.boxes[0].elements[0].set[1].width, 55);
}

// Geometry no page can hold is held to it: widths and heights 0 to kMaxLayoutExtent, positions
// within plus or minus it; the other set's 30 % / 20 % defaults follow the held size.
TEST(LayoutFile, AbsurdGeometryIsHeldToWhatAPageCanHold) {
    // Numbers with a leading $ are hexadecimal, and $80000000 wraps to the lowest 32-bit integer,
    // so it ends at the negative limit.
    const Layout l = read("[GEN_1]\nWidth_1=2147483647\nHeight_1=$7FFFFFFF\n"
                          "Pos_X_1=-2147483648\nPos_Y_1=2147483647\n"
                          "Obj=1\nObj1_Type=3\nObj1_Width_1=-9\nObj1_Height_1=99999\n"
                          "Obj1_Pos_X_1=$80000000\nObj1_Pos_Y_1=-1\n"
                          "[GEN_2]\nWidth_1=-2147483648\nHeight_1=-1\nWidth_2=2147483647\n");
    ASSERT_EQ(l.boxes.size(), 2u);
    const LayoutBox& b = l.boxes[0];
    EXPECT_EQ(b.set[1],
              (Geometry{kMaxLayoutExtent, kMaxLayoutExtent, -kMaxLayoutExtent, kMaxLayoutExtent}));
    EXPECT_EQ(b.set[2], (Geometry{kMaxLayoutExtent * 30 / 100, kMaxLayoutExtent * 20 / 100, 4, 4}));
    // A width of -9 is held to 0 and not replaced by the default, while a position of -1 is within
    // range and stays.
    EXPECT_EQ(b.elements[0].set[1], (Geometry{0, kMaxLayoutExtent, -kMaxLayoutExtent, -1}));
    EXPECT_EQ(l.boxes[1].set[1], (Geometry{0, 0, 4, 4}));
    EXPECT_EQ(l.boxes[1].set[2], (Geometry{kMaxLayoutExtent, 0, 4, 4}));
}

// Counts and sizes a file holds at their largest cost no more than the program can show: sizes
// within a page, the oscilloscope's samples across within its zoom.
TEST(LayoutFile, HostileCountsAndSizesAreHeldBeforeAnythingIsBuilt) {
    QByteArray big = "[GEN_1]\nTag=25\nWidth_1=400\nHeight_1=300\nWidth_2=40\nHeight_2=30\n"
                     "Expand=2147483647\nObj=-1\n";
    for (int k = 1; k <= 255; ++k)
        big += QByteArray("Obj") + QByteArray::number(k) + "_Type=0\nObj" + QByteArray::number(k) +
               "_Width_1=2147483647\nObj" + QByteArray::number(k) + "_Height_1=8000\nObj" +
               QByteArray::number(k) + "_Pos_X_1=-2147483648\nObj" + QByteArray::number(k) +
               "_Pos_Y_1=5000\nObj" + QByteArray::number(k) + "_Width_2=8192\n";
    big += "[GEN_2]\nTag=25\nExpand=-1\n";
    const Layout l = read(big);
    ASSERT_EQ(l.boxes.size(), 2u);
    const LayoutBox& b = l.boxes[0];
    // The same key is tried from both ends: the largest integer is held to the upper limit, and -1
    // in the second section to the lower one.
    EXPECT_EQ(b.expand, kMaxLayoutExpand);
    EXPECT_EQ(l.boxes[1].expand, kMinLayoutExpand);
    ASSERT_EQ(b.elements.size(), 255u); // -1 read modulo 256
    for (const LayoutElement& e : b.elements) {
        // A height of 8000 must pass unchanged while a width of 8192 must equal the limit, so
        // kMaxLayoutExtent has to lie from 8000 to 8192 for this test to hold.
        EXPECT_EQ(e.set[1], (Geometry{kMaxLayoutExtent, 8000, -kMaxLayoutExtent, 5000}));
        // The missing height is 20 % of the box's first set, 300 * 20 / 100 = 60, and not of the
        // 30 in its second set.
        EXPECT_EQ(e.set[2], (Geometry{kMaxLayoutExtent, 60, 4, 4}));
    }

    // Every number at its largest: the sizes of a page, and element types that build nothing.
    QByteArray all = "[GEN_1]\n";
    for (const char* key : {"Tag", "Page", "Width_1", "Height_1", "Pos_X_1", "Pos_Y_1", "Width_2",
                            "Height_2", "Pos_X_2", "Pos_Y_2", "Expand", "Obj", "Obj1_Type",
                            "Obj1_Width_1", "Obj1_Height_1", "Range_1", "Obj1_Scale"})
        all += QByteArray(key) + "=2147483647\n";
    // The low byte of 2147483647 is 255, which is how both the element count and the first
    // element's type become 255.
    const Layout max = read(all);
    ASSERT_EQ(max.boxes.size(), 1u);
    EXPECT_EQ(max.boxes[0].set[1].width, kMaxLayoutExtent);
    EXPECT_EQ(containerPage(max.boxes[0].page), 2);
    // 255 elements: the first, of type 255, builds nothing; the others are pictures (type 0).
    EXPECT_EQ(max.boxes[0].elements.size(), 254u);
}

namespace {
struct LayoutFolder : ::testing::Test {
    QTemporaryDir dir;
    QString path() const { return dir.filePath("vodash.loc"); }
    // A failed ASSERT here leaves only this helper, not the test that called it. The file is
    // flushed and closed when f goes out of scope, so callers can read it at once.
    void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // Gives an empty array for a file that cannot be opened, so compare it with non-empty bytes to
    // prove that a file exists.
    static QByteArray bytesOf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
} // namespace

// A file with not one box in it is damaged unless it is empty, as the user's "Clear" leaves it.
TEST_F(LayoutFolder, TheStateOfTheFileTellsAClearedLayoutFromADamagedOne) {
    EXPECT_EQ(Layout_FileState(path()), LayoutFileState::Missing);
    struct Case {
        const char* name;
        QByteArray bytes;
        LayoutFileState state;
    };
    // One section header numbered 1 to 50 is enough for Readable, even without keys or after junk.
    // Without one, only blank content counts as Cleared.
    const std::vector<Case> cases{
        {"empty", QByteArray(), LayoutFileState::Cleared},
        {"blank lines", QByteArray("\r\n\n  \t\n"), LayoutFileState::Cleared},
        {"byte order mark only", QByteArray("\xEF\xBB\xBF\n"), LayoutFileState::Cleared},
        {"one box", QByteArray("[GEN_1]\n"), LayoutFileState::Readable},
        {"a box after junk", QByteArray("\x01\xFF junk\n[gen_7]\nTag=3\n"),
         LayoutFileState::Readable},
        {"random bytes", QByteArray("\x8F\x03\xD1=[\x7F\x00\x91]", 10),
         LayoutFileState::Unreadable},
        {"sections past fifty only", QByteArray("[GEN_51]\nTag=3\n[GEN_0]\n"),
         LayoutFileState::Unreadable},
        {"other sections only", QByteArray("[SET]\nRun_App=1\n"), LayoutFileState::Unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(path(), c.bytes);
        EXPECT_EQ(Layout_FileState(path()), c.state);
    }
    // Larger than any layout the program writes: damage, not read into memory at all.
    QByteArray huge;
    // n % 50 + 1 keeps the section numbers from 1 to 50 (n = 50 gives 1), so the text is a valid
    // layout and only its size can make it Unreadable.
    for (int n = 1; huge.size() <= kMaxLayoutFileBytes; ++n)
        huge += "[GEN_" + QByteArray::number(n % 50 + 1) + "]\nTag=3\nObj=255\n" +
                QByteArray(200, ';') + "\n";
    write(path(), huge);
    EXPECT_EQ(Layout_FileState(path()), LayoutFileState::Unreadable);
    Layout loaded;
    EXPECT_FALSE(Layout_Load(path(), &loaded, kFont));
    // The file has to go first, since a folder cannot be created under a name in use.
    QFile::remove(path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("vodash.loc")); // there, but cannot be read as a file
    EXPECT_EQ(Layout_FileState(path()), LayoutFileState::Unreadable);
}

TEST_F(LayoutFolder, SettingAsideNeverWritesOverAFileKeptBefore) {
    // The single digits show that the file name pads them with zeros. The same time serves both
    // calls, which forces the name clash that the -2 suffix resolves.
    const QDateTime now(QDate(2024, 3, 9), QTime(7, 5, 3));
    const QString first = dir.filePath("vodash.unreadable-2024.03.09-07_05_03.loc");
    const QString second = dir.filePath("vodash.unreadable-2024.03.09-07_05_03-2.loc");
    write(path(), "first damaged");
    EXPECT_EQ(Layout_SetAside(path(), now), first);
    write(path(), "second damaged");
    EXPECT_EQ(Layout_SetAside(path(), now), second);
    // The damaged file is moved, not copied, which leaves its old name free for a new layout.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(bytesOf(first), "first damaged");
    EXPECT_EQ(bytesOf(second), "second damaged");
    EXPECT_TRUE(
        Layout_SetAsideText(second).contains("vodash.unreadable-2024.03.09-07_05_03-2.loc"));

    // A file that cannot be moved stays where it is, and says why.
    QString error;
    EXPECT_EQ(Layout_SetAside(dir.filePath("missing.loc"), now, &error), QString());
    EXPECT_FALSE(error.isEmpty());
}
