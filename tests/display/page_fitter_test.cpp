// The page fitter on a model without a window: fitting a layout into the room a window would
// give, rescaling, and the editor's moves of boxes.

#include "display/layout_file.h"
#include "model_room.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vodash;
using test::Model;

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
            DisplayContext{clock, wall, paths, this->settings, device, flags, *lang});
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
    settings.edit()->GEN_Snap = false;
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
