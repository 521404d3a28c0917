// The layout store on a model without a window: named layouts, the picture box, deleting a box;
// every write whole or not at all.

#include "display/layout_file.h"
#include "display/named_layouts.h"
#include "model_room.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vodash;
using test::Model;

// Where a name is refused, the expected path is empty, so no caller gets a usable path along with
// a problem.
TEST(NamedLayouts, ANameStaysAFileInTheLocationFolder) {
    struct Case {
        QString name;
        LayoutNameProblem problem;
        QString path;
    };
    // Outer blanks are trimmed and an existing .loc is not doubled. Two length limits apply: 101
    // letters are too many characters, while 84 of the three-byte characters give 252 bytes and
    // 256 with the suffix, past the 255 that common file systems allow. The order of the checks
    // shows too: two dots alone are reported as Dots and not as Hidden.
    const std::vector<Case> cases{
        {"Winter", LayoutNameProblem::None, "/loc/Winter.loc"},
        {"  Truck 2 ", LayoutNameProblem::None, "/loc/Truck 2.loc"},
        {"Dash.loc", LayoutNameProblem::None, "/loc/Dash.loc"},
        {"", LayoutNameProblem::Empty, ""},
        {"   ", LayoutNameProblem::Empty, ""},
        {"../settings", LayoutNameProblem::Separator, ""},
        {"a\\b", LayoutNameProblem::Separator, ""},
        {"C:x", LayoutNameProblem::Separator, ""},
        {"..", LayoutNameProblem::Dots, ""},
        {QString("bad") + QChar(0x07), LayoutNameProblem::Control, ""},
        {QString("line\nbreak"), LayoutNameProblem::Control, ""},
        // Hidden files are never listed; a name must fit the file system.
        {".winter", LayoutNameProblem::Hidden, ""},
        {" .loc", LayoutNameProblem::Hidden, ""},
        {QString(100, u'a'), LayoutNameProblem::None, "/loc/" + QString(100, u'a') + ".loc"},
        {QString(101, u'a'), LayoutNameProblem::TooLong, ""},
        {QString(300, u'a'), LayoutNameProblem::TooLong, ""},
        {QString(83, QChar(0x4E2D)), LayoutNameProblem::None, // 249 bytes and ".loc"
         "/loc/" + QString(83, QChar(0x4E2D)) + ".loc"},
        {QString(84, QChar(0x4E2D)), LayoutNameProblem::TooLong, ""},
    };
    for (const Case& c : cases) {
        QString path;
        EXPECT_EQ(Layout_NamedPath("/loc", c.name, &path), c.problem) << c.name.toStdString();
        EXPECT_EQ(path, c.path) << c.name.toStdString();
    }
}

TEST_F(Model, ANamedLayoutIsSavedAndLoadedBackWholeOrNotAtAll) {
    model->layouts().Layout_Startup();
    ASSERT_TRUE(model->layouts().SaveLayout());
    // Taken before anything else changes the layout; the later comparisons in this test are made
    // against these bytes.
    const QByteArray defaultLayout = layoutBytes();
    const QString named = dir.path() + "/Winter.loc";
    ASSERT_TRUE(model->layouts().SaveLayoutAs(named));
    QFile saved(named);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), defaultLayout);

    // Another layout becomes the active one; the named one is loaded back over it.
    model->ClearLayout();
    loadOneBox({int(ElementType::LongName)});
    // Proves the active layout really changed. Otherwise the equality after loading would hold
    // even if loading did nothing.
    ASSERT_NE(layoutBytes(), defaultLayout);
    int readAgain = 0;
    QObject::connect(model.get(), &DisplayModel::configurationReadWanted, [&] { ++readAgain; });
    EXPECT_EQ(model->layouts().LoadNamedLayout(named), NamedLoadProblem::None);
    EXPECT_EQ(model->boxCount(), 29);
    EXPECT_EQ(layoutBytes(), defaultLayout);
    // One successful load asks for the configuration exactly once. This is checked before the
    // failing loads below.
    EXPECT_EQ(readAgain, 1);

    // A damaged or missing named layout leaves the active one and its boxes as they are.
    const QString damaged = dir.path() + "/Damaged.loc";
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\x8F\x03 not a layout =\n");
    // Closing flushes the bytes to disk; left open, the file could still look empty to the loader.
    bad.close();
    EXPECT_EQ(model->layouts().LoadNamedLayout(damaged), NamedLoadProblem::Damaged);
    EXPECT_EQ(model->layouts().LoadNamedLayout(dir.path() + "/None.loc"),
              NamedLoadProblem::Missing);
    // Both the boxes in memory and the file are checked, because a failed load must not have
    // touched either of them.
    EXPECT_EQ(model->boxCount(), 29);
    EXPECT_EQ(layoutBytes(), defaultLayout);
}

TEST_F(Model, TheLogoBoxIsAppendedAfterTheLastSectionAndNeverOverAnother) {
    // Sections 1 and 3: the logo becomes section 4 (a count would have written over 3).
    QFile f(paths.layoutFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[GEN_1]\nTag=1\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=200\nPos_Y_1=10\nObj=0\n"
            "[GEN_3]\nTag=5\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=200\nPos_Y_1=80\nObj=0\n");
    f.close();
    // The gap at section 2 is not filled with an empty box: two sections give two boxes, at
    // indexes 0 and 1.
    model->layouts().LoadLayout();
    ASSERT_EQ(model->boxCount(), 2);
    ASSERT_TRUE(model->layouts().AddLogoBox());
    ASSERT_EQ(model->boxCount(), 3);
    // The new box is last in the model as well as in the file. It has channel 0, and its one
    // element is a picture.
    const BoxItem& logo = *model->boxes().back();
    EXPECT_EQ(logo.channel, 0);
    EXPECT_EQ(logo.page(), 2);
    EXPECT_EQ(logo.geometry, QRect(10, 10, 160, 100));
    ASSERT_EQ(logo.elements.size(), 1u);
    EXPECT_EQ(logo.elements.front().type, int(ElementType::Picture));
    const QByteArray bytes = layoutBytes();
    EXPECT_TRUE(bytes.contains("[GEN_4]"));
    EXPECT_TRUE(bytes.contains("Tag=5")); // section 3 kept

    // A layout with all 50 sections has no room: nothing is written, the boxes stay.
    QString all;
    // Fills each section the reader accepts, 1 to 50, so there is no free number after the last
    // one.
    for (int n = 1; n <= 50; ++n)
        all += QString("[GEN_%1]\nTag=1\nPage=1\nWidth_1=10\nHeight_1=10\nPos_X_1=1\nPos_Y_1=1\n"
                       "Obj=0\n")
                   .arg(n);
    QFile full(paths.layoutFile);
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Truncate));
    full.write(all.toUtf8());
    full.close();
    // Drops the three boxes of the first half, so that the count of 50 at the end speaks for the
    // full file.
    model->ClearLayout();
    model->layouts().LoadLayout();
    // Read after loading, so a difference later could only come from the refused AddLogoBox.
    const QByteArray before = layoutBytes();
    QString why;
    EXPECT_FALSE(model->layouts().AddLogoBox(&why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(layoutBytes(), before);
    EXPECT_EQ(model->boxCount(), 50);
}

TEST_F(Model, DeletingTheSecondOfThreeBoxesLeavesTwoSectionsInOrder) {
    Layout layout;
    for (int channel : {1, 5, 7}) {
        LayoutBox b;
        b.channel = channel;
        b.page = 2;
        // The channel spreads the boxes down the page: the tops are 70, 310 and 430, and with a
        // height of 50 none overlaps another.
        b.set[1] = {100, 50, 10, 10 + 60 * channel};
        layout.boxes.push_back(b);
    }
    ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
    model->layouts().LoadLayout();
    // The index counts from zero, so 1 is the box of channel 5, stored as GEN_2.
    ASSERT_TRUE(model->layouts().DeleteSelectedBox(1));
    const QByteArray bytes = layoutBytes();
    EXPECT_TRUE(bytes.contains("[GEN_1]"));
    EXPECT_TRUE(bytes.contains("[GEN_2]"));
    // The box of channel 7 moves up into GEN_2. A GEN_3 left behind would bring it back a second
    // time at the next load.
    EXPECT_FALSE(bytes.contains("[GEN_3]"));
    ASSERT_EQ(model->boxCount(), 2);
    // The model has to close the gap just as the file does, so that the index of a box still leads
    // to its section.
    EXPECT_EQ(model->boxes()[0]->channel, 1);
    EXPECT_EQ(model->boxes()[1]->channel, 7);
}
