// The display model on its own, as the editor, the oscilloscope and the recorder will use it:
// no window, no widget, only the room a window would give.

#include "display/layout_file.h"
#include "display/named_layouts.h"
#include "model_room.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace vodash;

namespace {

struct Model : test::ModelRoom {
    std::map<std::pair<int, int>, int> changes; // (type, index) -> what changed, or-ed

    void SetUp() override {
        ModelRoom::SetUp();
        QObject::connect(model.get(), &DisplayModel::elementChanged, [this](ElementRef r, int c) {
            changes[{r.type, r.index}] |= c;
        });
    }
    std::vector<QRect> geometries() const {
        std::vector<QRect> out;
        for (const auto& b : model->boxes())
            if (b)
                out.push_back(b->geometry);
        return out;
    }
    // One box on channel 1 (engine speed) on page 1 with the given element types.
    void loadOneBox(const std::vector<int>& types) {
        Layout layout;
        LayoutBox box;
        box.channel = 1;
        box.page = 1;
        box.set[1] = {300, 200, 10, 10};
        int y = 2;
        for (int type : types) {
            LayoutElement e;
            e.type = type;
            e.set[1] = {280, 30, 4, y};
            y += 32;
            box.elements.push_back(e);
        }
        layout.boxes.push_back(box);
        ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
        model->layouts().LoadLayout();
        ASSERT_EQ(model->boxCount(), 1);
    }
    int changed(ElementType type) { return changes[{int(type), item(type).number}]; }
    ElementItem& item(ElementType type) {
        const BoxItem& box = *model->boxes().front();
        const int at = findElement(box.elements, int(type));
        return *model->element({int(type), at});
    }
};

} // namespace

TEST_F(Model, TheDefaultLayoutIsFittedIntoTheRoomAndWrittenBackAsItWasLoaded) {
    model->layouts().Layout_Startup();
    ASSERT_EQ(model->boxCount(), 29);
    for (const auto& b : model->boxes()) {
        SCOPED_TRACE(b->number);
        const QRect g = b->geometry;
        EXPECT_GE(g.left(), 0);
        EXPECT_GE(g.top(), 0);
        if (b->page() == 0)
            EXPECT_LE(g.right(), room.strip.width() - room.rcStripWidth);
        else
            EXPECT_LE(g.right(), room.pages.width());
    }
    EXPECT_EQ(tab, 1); // the first fit shows page 2
    const QByteArray written = layoutBytes();
    ASSERT_TRUE(model->layouts().SaveLayout());
    EXPECT_EQ(layoutBytes(), written);
}

TEST_F(Model, ARescaleToAnotherRoomAndBackReturnsEveryBox) {
    model->layouts().Layout_Startup();
    const std::vector<QRect> before = geometries();
    const DisplayAreas original = room;
    for (const QSize pages : {QSize(1600, 900), QSize(300, 200), QSize(1281, 701)}) {
        room.pages = pages;
        room.strip.setWidth(pages.width());
        model->fitter().Align_Rescale();
        EXPECT_NE(geometries(), before);
    }
    room = original;
    model->fitter().Align_Rescale();
    EXPECT_EQ(geometries(), before);
}

TEST_F(Model, ALayoutOpensScaledFromTheRoomItWasMadeForOnTheNextStart) {
    model->layouts().Layout_Startup();
    const std::vector<QRect> made = geometries();
    ASSERT_TRUE(model->layouts().SaveLayout());
    const DisplayAreas original = room;
    const DisplayAreas smaller{QSize(1000, 520), 30, QSize(1000, 56), 72, QSize(996, 484)};
    room = smaller;
    model->fitter().Align_Rescale();
    const std::vector<QRect> scaled = geometries();

    // The next start, in the smaller room: as a resize would have shown it.
    QFile settings(paths.settingsFile); // an earlier run's: the layout file is the user's
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.close();
    auto restart = [this](const DisplayAreas& in) {
        room = in;
        model = std::make_unique<DisplayModel>(
            DisplayContext{clock, wall, paths, sts, colors, device, flags, *lang});
        model->setHost(this);
        model->layouts().Layout_Startup();
    };
    room = original;
    model->fitter().Align_Rescale(); // back as it was made, and written so
    restart(smaller);
    EXPECT_EQ(geometries(), scaled);

    // Written at the smaller size, the layout opens in the first room again within a pixel of
    // where it was made.
    ASSERT_TRUE(model->layouts().SaveLayout());
    restart(original);
    const std::vector<QRect> back = geometries();
    ASSERT_EQ(back.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i)
        for (const auto& [got, want] : {std::pair{back[i].left(), made[i].left()},
                                        {back[i].top(), made[i].top()},
                                        {back[i].right(), made[i].right()},
                                        {back[i].bottom(), made[i].bottom()}})
            EXPECT_NEAR(got, want, 1) << "box " << i;
}

TEST_F(Model, ARefreshShowsTheReadingsAndReportsOnlyWhatChanged) {
    using T = ElementType;
    loadOneBox({int(T::CurrentData), int(T::MinData), int(T::MaxData), int(T::BarHorizontal),
                int(T::RectHorizontal)});
    // Without a link: the held values say what they are, the pictures are idle and muted.
    model->refresher().RefreshValues();
    EXPECT_EQ(item(T::MinData).text, "Min");
    EXPECT_TRUE(item(T::RectHorizontal).idle);
    EXPECT_TRUE(item(T::CurrentData).muted);

    flags.Link_Active = true;
    device.Channels[1].Value = 2500;
    model->refresher().RefreshValues();
    EXPECT_EQ(item(T::CurrentData).text, "2500");
    EXPECT_EQ(item(T::MaxData).text, "2500");
    EXPECT_EQ(item(T::BarHorizontal).barValue, 2500);
    EXPECT_FALSE(item(T::RectHorizontal).idle);
    EXPECT_FALSE(item(T::CurrentData).muted);

    // The same reading again changes no text and no bar: nothing of them is drawn anew.
    changes.clear();
    model->refresher().RefreshValues();
    for (const auto& [ref, what] : changes)
        EXPECT_EQ(what & (ChangedText | ChangedBar | ChangedLook), 0) << "type " << ref.first;

    device.Channels[1].Value = 1200;
    changes.clear();
    model->refresher().RefreshValues();
    EXPECT_EQ(item(T::CurrentData).text, "1200");
    EXPECT_EQ(item(T::MinData).text, "1200");
    EXPECT_EQ(item(T::MaxData).text, "2500"); // held
    EXPECT_TRUE(changed(T::CurrentData) & ChangedText);
    EXPECT_FALSE(changed(T::MaxData) & ChangedText);
}

TEST_F(Model, ARelayoutScalesTheElementsFromTheirStoredPlaceAndSavesTheBox) {
    loadOneBox({int(ElementType::LongName), int(ElementType::CurrentData)});
    model->fitter().BoxRelayout(0, QSize(600, 400));
    const BoxItem& box = *model->boxes().front();
    EXPECT_EQ(box.geometry.size(), QSize(600, 400));
    EXPECT_EQ(item(ElementType::LongName).geometry.width(), 560);
    // The box's section on disk holds the new size; the stored geometry stays the reference.
    Layout onDisk;
    ASSERT_TRUE(Layout_Load(paths.layoutFile, &onDisk, sts.FNT_Color));
    EXPECT_EQ(onDisk.boxes.front().set[1].width, 600);
    EXPECT_EQ(box.props.readInt(11), 300);
}

TEST(NamedLayouts, ANameStaysAFileInTheLocationFolder) {
    struct Case {
        QString name;
        LayoutNameProblem problem;
        QString path;
    };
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
    const QByteArray defaultLayout = layoutBytes();
    const QString named = dir.path() + "/Winter.loc";
    ASSERT_TRUE(model->layouts().SaveLayoutAs(named));
    QFile saved(named);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), defaultLayout);

    // Another layout becomes the active one; the named one is loaded back over it.
    model->ClearLayout();
    loadOneBox({int(ElementType::LongName)});
    ASSERT_NE(layoutBytes(), defaultLayout);
    int readAgain = 0;
    QObject::connect(model.get(), &DisplayModel::configurationReadWanted, [&] { ++readAgain; });
    EXPECT_EQ(model->layouts().LoadNamedLayout(named), NamedLoadProblem::None);
    EXPECT_EQ(model->boxCount(), 29);
    EXPECT_EQ(layoutBytes(), defaultLayout);
    EXPECT_EQ(readAgain, 1);

    // A damaged or missing named layout leaves the active one and its boxes as they are.
    const QString damaged = dir.path() + "/Damaged.loc";
    QFile bad(damaged);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\x8F\x03 not a layout =\n");
    bad.close();
    EXPECT_EQ(model->layouts().LoadNamedLayout(damaged), NamedLoadProblem::Damaged);
    EXPECT_EQ(model->layouts().LoadNamedLayout(dir.path() + "/None.loc"), NamedLoadProblem::Missing);
    EXPECT_EQ(model->boxCount(), 29);
    EXPECT_EQ(layoutBytes(), defaultLayout);
}

TEST_F(Model, ADroppedBoxSnapsKeepsToItsPlaceAndIsSaved) {
    // Two boxes on page 1: the second is dropped 15 pixels above the first.
    Layout layout;
    for (const QRect r : {QRect(110, 165, 80, 40), QRect(0, 0, 80, 50)}) {
        LayoutBox b;
        b.channel = 1;
        b.page = 1;
        b.set[1] = {r.width(), r.height(), r.x(), r.y()};
        layout.boxes.push_back(b);
    }
    ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
    model->layouts().LoadLayout();
    model->fitter().dropBox(1, QPoint(100, 100));
    EXPECT_EQ(model->box(1)->geometry, QRect(110, 111, 80, 50)); // 4 above, left edges lined up
    Layout onDisk;
    ASSERT_TRUE(Layout_Load(paths.layoutFile, &onDisk, sts.FNT_Color));
    EXPECT_EQ(onDisk.boxes[1].set[1], (Geometry{80, 50, 110, 111}));

    // Past the page's right edge it is held inside; snapping off leaves it where it fell.
    sts.GEN_Snap = false;
    model->fitter().dropBox(1, QPoint(room.pages.width() - 20, 300));
    EXPECT_EQ(model->box(1)->geometry, QRect(room.pages.width() - 80, 300, 80, 50));
}

TEST_F(Model, ABoxCarriedOntoTheStripChangesPlaceAndClearsItsSecondPosition) {
    loadOneBox({int(ElementType::CurrentData)});
    std::vector<int> carried;
    QObject::connect(model.get(), &DisplayModel::boxPageChanged,
                     [&](int number) { carried.push_back(number); });
    model->fitter().moveBoxToPage(0, 0, QRect(20, 0, 300, 60));
    const BoxItem& box = *model->boxes().front();
    EXPECT_EQ(box.page(), 0);
    EXPECT_EQ(box.geometry, QRect(20, 0, 300, 60));
    EXPECT_EQ(box.props.readInt(Prop::Set(2) + Prop::X), 0);
    EXPECT_EQ(box.props.readInt(Prop::Set(2) + Prop::Y), 0);
    EXPECT_EQ(carried, std::vector<int>{0});
    ASSERT_TRUE(model->layouts().SaveLayout());
    Layout onDisk;
    ASSERT_TRUE(Layout_Load(paths.layoutFile, &onDisk, sts.FNT_Color));
    EXPECT_EQ(onDisk.boxes.front().page, 0);
}

TEST_F(Model, ABoxDraggedPastAnEdgeIsHandedToThePlaceBeyondIt) {
    loadOneBox({int(ElementType::CurrentData)});
    model->box(0)->props.writeInt(Prop::Owner, 2); // on page 2, which is shown
    tab = 1;
    const int w = room.pages.width();
    // Past the right edge: page 3 is shown and the box is let go there, inside it, and saved.
    EXPECT_EQ(model->fitter().pageHandOver(0, QRect(w - 250, 40, 300, 200)), HandOver::NextPage);
    EXPECT_EQ(tab, 2);
    EXPECT_EQ(model->box(0)->page(), 3);
    EXPECT_LE(model->box(0)->geometry.right(), w - 1);
    Layout onDisk;
    ASSERT_TRUE(Layout_Load(paths.layoutFile, &onDisk, sts.FNT_Color));
    EXPECT_EQ(onDisk.boxes.front().page, 3);

    // Below the page: onto the strip, at its top. From the strip's top: back to the page shown.
    EXPECT_EQ(model->fitter().pageHandOver(0, QRect(40, room.pages.height() - 20, 300, 60)),
              HandOver::ToStrip);
    EXPECT_EQ(model->box(0)->page(), 0);
    EXPECT_EQ(model->box(0)->geometry.top(), 0);
    EXPECT_EQ(model->fitter().pageHandOver(0, QRect(40, -2, 300, 60)), HandOver::ToPage);
    EXPECT_EQ(model->box(0)->page(), 3);
    EXPECT_EQ(model->box(0)->geometry.top(), room.pages.height() - 60 - 4);

    // Before the first page there is nothing: the box stays where it was.
    tab = 0;
    model->box(0)->props.writeInt(Prop::Owner, 1);
    EXPECT_EQ(model->fitter().pageHandOver(0, QRect(-5, 40, 300, 60)), HandOver::None);
    EXPECT_EQ(model->box(0)->page(), 1);
}

TEST_F(Model, ABoxIsPutBackWhereItStoodPageSizeAndFileAlike) {
    loadOneBox({int(ElementType::LongName), int(ElementType::CurrentData)});
    Layout original;
    ASSERT_TRUE(Layout_Load(paths.layoutFile, &original, sts.FNT_Color));
    const BoxPlacement before = model->fitter().placement(0);
    const QRect captionBefore = item(ElementType::LongName).geometry;

    model->fitter().moveBoxToPage(0, 0, QRect(4, 0, 150, 60)); // onto the strip, smaller
    model->fitter().dropBox(0, QPoint(8, 2));
    ASSERT_NE(model->fitter().placement(0), before);

    model->fitter().place(before);
    EXPECT_EQ(model->fitter().placement(0), before);
    EXPECT_EQ(item(ElementType::LongName).geometry, captionBefore);
    Layout onDisk;
    ASSERT_TRUE(Layout_Load(paths.layoutFile, &onDisk, sts.FNT_Color));
    EXPECT_EQ(onDisk.boxes.front().page, original.boxes.front().page);
    EXPECT_EQ(onDisk.boxes.front().set[1], original.boxes.front().set[1]);
}

TEST_F(Model, TheLogoBoxIsAppendedAfterTheLastSectionAndNeverOverAnother) {
    // Sections 1 and 3: the logo becomes section 4 (a count would have written over 3).
    QFile f(paths.layoutFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[GEN_1]\nTag=1\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=200\nPos_Y_1=10\nObj=0\n"
            "[GEN_3]\nTag=5\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=200\nPos_Y_1=80\nObj=0\n");
    f.close();
    model->layouts().LoadLayout();
    ASSERT_EQ(model->boxCount(), 2);
    ASSERT_TRUE(model->layouts().AddLogoBox());
    ASSERT_EQ(model->boxCount(), 3);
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
    for (int n = 1; n <= 50; ++n)
        all += QString("[GEN_%1]\nTag=1\nPage=1\nWidth_1=10\nHeight_1=10\nPos_X_1=1\nPos_Y_1=1\n"
                       "Obj=0\n")
                   .arg(n);
    QFile full(paths.layoutFile);
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Truncate));
    full.write(all.toUtf8());
    full.close();
    model->ClearLayout();
    model->layouts().LoadLayout();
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
        b.set[1] = {100, 50, 10, 10 + 60 * channel};
        layout.boxes.push_back(b);
    }
    ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
    model->layouts().LoadLayout();
    ASSERT_TRUE(model->layouts().DeleteSelectedBox(1));
    const QByteArray bytes = layoutBytes();
    EXPECT_TRUE(bytes.contains("[GEN_1]"));
    EXPECT_TRUE(bytes.contains("[GEN_2]"));
    EXPECT_FALSE(bytes.contains("[GEN_3]"));
    ASSERT_EQ(model->boxCount(), 2);
    EXPECT_EQ(model->boxes()[0]->channel, 1);
    EXPECT_EQ(model->boxes()[1]->channel, 7);
}
