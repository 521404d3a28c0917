// The element editor's composition: new boxes and their ready arrangements, edited boxes, the
// arranging commands, and storing the composed box in the layout file.

#include "display/element_composition.h"
#include "display/layout_file.h"
#include "model_room.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;

namespace {

const QSize kArea(600, 300); // the upper area frame 0 is centred in
constexpr Argb kFont = 0xFF102030;

int typeOf(ElementType t) {
    return int(t);
}

// Leaves out frame 0, which is the box itself, so entry 0 of the result is frame 1.
std::vector<int> types(const ElementComposition& c) {
    std::vector<int> out;
    for (size_t i = 1; i < c.frames().size(); ++i)
        out.push_back(c.frames()[i].type);
    return out;
}

// Only set 1 is filled; set 2 keeps what a new LayoutElement starts with.
LayoutElement elementOf(ElementType type, Geometry g, Argb color = colors::White, int scale = 0) {
    LayoutElement e;
    e.type = int(type);
    e.color = color;
    e.scale = scale;
    e.set[1] = g;
    return e;
}

LayoutBox boxOf(int channel, int page, Geometry g, std::vector<LayoutElement> elements = {}) {
    LayoutBox b;
    b.channel = channel;
    b.page = page;
    b.set[1] = g;
    b.elements = std::move(elements);
    return b;
}

// Joins the two sides a save is judged by: load() puts a layout on disk and builds its boxes,
// edit() opens one of them as a composition, and after a save sectionTags() tells what the file
// holds and boxesAsTheyStand() what the model holds.
struct Compose : test::ModelRoom {
    // Writes the layout file directly (the name may be one the program cannot save under) and
    // builds the boxes from it.
    void load(const Layout& layout) {
        // Layout_Save writes under a short name first, and the bytes are then copied with plain
        // QFile calls. That way a layout also gets under a name where Layout_Save itself would
        // fail. A failed ASSERT here leaves load() only; the calling test goes on.
        const QString staging = dir.filePath("staging.loc");
        ASSERT_TRUE(Layout_Save(staging, layout));
        QFile from(staging);
        QFile to(paths.layoutFile);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly));
        ASSERT_TRUE(to.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(to.write(from.readAll()), from.size());
        to.close();
        // A test may load twice: clearing first keeps boxes of the earlier layout out of the count
        // checked below.
        model->ClearLayout();
        model->layouts().LoadLayout();
        ASSERT_EQ(model->boxCount(), int(layout.boxes.size()));
    }
    // number must name an existing box, since it is dereferenced at once. The elements are handed
    // over in the box's own order with any timers among them; leaving those out is up to forBox.
    ElementComposition edit(int number, QSize work, const ComposedScope& scope = {}) {
        const BoxItem& b = *model->box(number);
        std::vector<const ElementItem*> elements;
        for (const ElementRef& r : b.elements)
            elements.push_back(model->element(r));
        return ElementComposition::forBox(b, elements, scope, work, kArea);
    }
    std::vector<int> sectionTags() const {
        Layout onDisk;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(Layout_Load(paths.layoutFile, &onDisk, sts.FNT_Color));
        std::vector<int> tags;
        for (const LayoutBox& b : onDisk.boxes)
            tags.push_back(b.channel);
        return tags;
    }
    // Everything a failed save must leave alone: each box and element with its stored keys.
    QStringList boxesAsTheyStand() const {
        QStringList out;
        for (const auto& b : model->boxes()) {
            if (!b)
                continue;
            // The shown geometry and the stored keys both go in, because after a fit they differ
            // and a change to either must be noticed. The keys are the last arg(), so a percent
            // sign in them is not taken for a place marker.
            out << QString("%1 %2 %3,%4 %5x%6 %7")
                       .arg(b->number)
                       .arg(b->channel)
                       .arg(b->geometry.x())
                       .arg(b->geometry.y())
                       .arg(b->geometry.width())
                       .arg(b->geometry.height())
                       .arg(b->props.toText());
            for (const ElementRef& r : b->elements)
                if (const ElementItem* e = model->element(r))
                    out << QString(" %1 %2").arg(e->type).arg(e->props.toText());
        }
        return out;
    }
};

} // namespace

TEST(ElementComposition, AnOrdinaryChannelStartsWithTheBoxFrameAloneInTheMiddle) {
    ElementComposition c = ElementComposition::forChannel(7, 3, kFont, kArea);
    ASSERT_EQ(c.frames().size(), 1u);
    // The starting size of 160 x 100 is centred in 600 x 300: x = (600 - 160) / 2 = 220 and y =
    // (300 - 100) / 2 = 100.
    EXPECT_EQ(c.frames()[0], (ComposedFrame{7, QRect(220, 100, 160, 100), kFont, 0}));
    EXPECT_EQ(c.channel(), 7);
    EXPECT_EQ(c.page(), 3);
    EXPECT_EQ(c.editedBox(), -1);

    // The box's frame takes the user's size but not a new place: it stays in the middle.
    c.setRect(0, QRect(3, 3, 200, 120), kArea);
    // The 3, 3 passed in is dropped: (600 - 200) / 2 = 200 and (300 - 120) / 2 = 90.
    EXPECT_EQ(c.frames()[0].rect, QRect(200, 90, 200, 120));
    // With no element frames, Center and LineUp have nothing to arrange.
    c.align(kArea);
    c.stack(kArea);
    ASSERT_EQ(c.frames().size(), 1u);
    // Both commands otherwise fit the box to its elements; with none to enclose, it must keep its
    // size instead of collapsing.
    EXPECT_EQ(c.frames()[0].rect, QRect(200, 90, 200, 120));
}

TEST(ElementComposition, TheFuelMixAndTheOscilloscopeStartWithTheirReadyArrangements) {
    using T = ElementType;
    auto f = [](T type, int x, int y, int w, int h, int scale = 0) {
        return ComposedFrame{int(type), QRect(x, y, w, h), kFont, scale};
    };
    // The fuel mix fills frame 0 in height: five rows of 15 and a picture of 25 make 100. The
    // oscilloscope begins one pixel in, and its columns of 11, 3, 11, 107, 11, 3 and 11 pixels
    // reach from x 1 to 158. The order in the lists counts as well, since it gives the frames
    // their numbers; it is not always left to right, as the button at 117 comes before those at 91
    // and 69.
    const struct {
        int channel;
        std::vector<ComposedFrame> frames; // inside frame 0, 160 x 100
    } cases[] = {
        {16,
         {f(T::LongName, 0, 0, 160, 15), f(T::FuelTitle, 0, 15, 160, 15),
          f(T::FuelShares, 0, 30, 160, 15), f(T::FuelPicture, 0, 45, 160, 25),
          f(T::FuelConsumption, 0, 70, 160, 15), f(T::FuelAveraging, 0, 85, 160, 15)}},
        {25,
         {f(T::OscScale, 1, 1, 11, 88, 1), f(T::OscScaleButton, 1, 89, 11, 10),
          f(T::OscLine, 12, 1, 3, 88), f(T::OscScale, 15, 1, 11, 88, 2),
          f(T::OscScaleButton, 15, 89, 11, 10), f(T::OscDiagram, 26, 1, 107, 88),
          f(T::OscTrack, 26, 1, 107, 5), f(T::OscExpand, 27, 89, 15, 10),
          f(T::OscLoad, 43, 89, 25, 10), f(T::OscSqueeze, 117, 89, 15, 10),
          f(T::OscShow, 91, 89, 25, 10), f(T::OscStart, 69, 89, 22, 10),
          f(T::OscScale, 133, 1, 11, 88, 3), f(T::OscScaleButton, 133, 89, 11, 10),
          f(T::OscLine, 144, 1, 3, 88), f(T::OscScale, 147, 1, 11, 88, 5),
          f(T::OscScaleButton, 147, 89, 11, 10)}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.channel);
        const ElementComposition c = ElementComposition::forChannel(tc.channel, 1, kFont, kArea);
        EXPECT_EQ(c.frames()[0].rect, QRect(220, 100, 160, 100));
        const std::vector<ComposedFrame> elements(c.frames().begin() + 1, c.frames().end());
        EXPECT_EQ(elements, tc.frames);
    }

    const ComposedScope scope = ElementComposition::forChannel(25, 1, kFont, kArea).scope();
    EXPECT_EQ(scope.expand, 100);
    // These agree with the oscilloscope sections of the default layout, where Expand is 100,
    // Range_11 is 60000, View_14 is on and View_3 has no key.
    const std::array<qint32, 12> ranges{0,   8000, 3200, 400,  1500, 2000,
                                        100, 5000, 5000, 1000, 250,  60000};
    EXPECT_EQ(scope.range, ranges);
    // The braces start all 25 as false, so entries 0, 3, 4, 9 and 15 to 24 are checked to be off.
    std::array<bool, 25> shown{};
    for (int i : {1, 2, 5, 6, 7, 8, 10, 11, 12, 13, 14})
        shown[size_t(i)] = true;
    EXPECT_EQ(scope.view, shown);
}

TEST(ElementComposition, DeletingAFrameClosesUpTheOthers) {
    ElementComposition c = ElementComposition::forChannel(7, 1, kFont, kArea);
    const Argb colours[] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    const ElementType kinds[] = {ElementType::LongName, ElementType::CurrentData,
                                 ElementType::BarHorizontal, ElementType::RectHorizontal};
    // Each frame gets its own type, colour, width and top (30 wide at y 5 up to 33 wide at y 35),
    // so none can pass for another after the removal. create() returns the new frame's number,
    // which starts at 1 because 0 is the box.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.create(int(kinds[k]), colours[k]), k + 1);
        c.setRect(k + 1, QRect(5, 10 * k + 5, 30 + k, 8), kArea);
    }
    const std::vector<ComposedFrame> before = c.frames();
    // Selected on purpose: if the selection outlived the removal, it would point at the former
    // frame 3, which moves up to number 2.
    c.select(2);
    c.remove(2);
    EXPECT_EQ(c.selected(), -1);
    EXPECT_EQ(c.frames(), (std::vector<ComposedFrame>{before[0], before[1], before[3], before[4]}));

    c.remove(0); // the box's own frame stays
    EXPECT_EQ(c.frames().size(), 4u);
    c.clear();
    EXPECT_EQ(c.frames(), std::vector<ComposedFrame>{before[0]});
}

TEST(ElementComposition, ABoxTakesNoMoreElementsThanItsSectionCanCount) {
    // The file's element count is read modulo 256: a 256th element would lose the whole box.
    ElementComposition plain = ElementComposition::forChannel(7, 1, kFont, kArea);
    for (int k = 1; k <= 255; ++k)
        ASSERT_EQ(plain.create(typeOf(ElementType::CurrentData), kFont), k);
    EXPECT_EQ(plain.create(typeOf(ElementType::CurrentData), kFont), -1);
    // 255 elements and the box's own frame; the refused call has added nothing.
    EXPECT_EQ(plain.frames().size(), 256u);

    // A fuel-mix button is stored with its timer: the ready six count seven.
    ElementComposition fuel = ElementComposition::forChannel(16, 1, kFont, kArea);
    // Each of these buttons counts two, so 7 + 124 x 2 = 255 fills the section with only 130
    // element frames. Even a caption without a timer is then refused.
    for (int k = 0; k < 124; ++k)
        ASSERT_GT(fuel.create(typeOf(ElementType::Averaging), kFont), 0);
    EXPECT_EQ(fuel.create(typeOf(ElementType::LongName), kFont), -1);
}

TEST(ElementComposition, CenterShrinksTheBoxToItsElementsAndFourPixelsRound) {
    // In the second case the frames span x from -15 to 30 and y from 50 to 80, which is 45 x 30.
    // Four pixels on each side make the box 53 x 38. Both frames move by 19, -46, so 10, 50
    // becomes 29, 4 and -15, 60 becomes 4, 14.
    const struct {
        std::vector<QRect> frames;
        std::vector<QRect> centred;
        QSize box;
    } cases[] = {
        {{QRect(30, 20, 40, 10)}, {QRect(4, 4, 40, 10)}, QSize(48, 18)},
        // Their arrangement among themselves is kept, also for a frame left of and above the box.
        {{QRect(10, 50, 20, 10), QRect(-15, 60, 30, 20)},
         {QRect(29, 4, 20, 10), QRect(4, 14, 30, 20)},
         QSize(53, 38)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.frames.size());
        ElementComposition c = ElementComposition::forChannel(3, 1, kFont, kArea);
        for (const QRect& r : tc.frames)
            c.setRect(c.create(typeOf(ElementType::CurrentData), kFont), r, kArea);
        // Something must be selected first, or the -1 below would prove nothing.
        c.select(1);
        c.align(kArea);
        EXPECT_EQ(c.selected(), -1);
        // Whole-number division rounds down: a box 53 wide starts at (600 - 53) / 2 = 273.
        const QPoint middle((kArea.width() - tc.box.width()) / 2,
                            (kArea.height() - tc.box.height()) / 2);
        EXPECT_EQ(c.frames()[0].rect, QRect(middle, tc.box));
        for (size_t i = 0; i < tc.centred.size(); ++i)
            EXPECT_EQ(c.frames()[i + 1].rect, tc.centred[i]);
    }
}

TEST(ElementComposition, LineUpStacksTheFramesByTheirTopsCentredAcrossTheBox) {
    ElementComposition c = ElementComposition::forChannel(3, 1, kFont, kArea);
    using T = ElementType;
    c.setRect(c.create(typeOf(T::LongName), kFont), QRect(7, 50, 40, 10), kArea);
    c.setRect(c.create(typeOf(T::CurrentData), kFont), QRect(90, 10, 60, 20), kArea);
    c.setRect(c.create(typeOf(T::MaxData), kFont), QRect(3, 30, 20, 15), kArea);
    c.stack(kArea);
    // Tops 10, 30, 50 stacked from 0 in that order, each centred in the box's 160 pixels
    // (x 50, 70, 60), then moved to 4, 4 by tidy; the frames keep their numbers.
    EXPECT_EQ(types(c), (std::vector<int>{1, 3, 5}));
    // Heights of 20, 15 and 10 put the stacked tops at 0, 20 and 35. The leftmost frame starts at
    // x 50, so tidy moves them by -46, 4: x 50, 70 and 60 become 4, 24 and 14, and the tops become
    // 4, 24 and 39.
    EXPECT_EQ(c.frames()[2].rect, QRect(4, 4, 60, 20));
    EXPECT_EQ(c.frames()[3].rect, QRect(24, 24, 20, 15));
    EXPECT_EQ(c.frames()[1].rect, QRect(14, 39, 40, 10));
    // The widest frame and the summed heights with four pixels on each side: 60 + 8 and 45 + 8.
    EXPECT_EQ(c.frames()[0].rect.size(), QSize(68, 53));

    // A frame dragged above the box (a negative top) comes first.
    c.setRect(c.create(typeOf(T::MinData), kFont), QRect(0, -20, 10, 5), kArea);
    c.stack(kArea);
    EXPECT_EQ(c.frames()[4].rect.y(), 4);
    // The new frame is 5 high, so the one that led before moves down from 4 to 4 + 5 = 9.
    EXPECT_EQ(c.frames()[2].rect.y(), 9);
}

TEST(ElementComposition, TheStoredSectionReadsBackAsComposed) {
    ElementComposition c = ElementComposition::forChannel(25, 4, kFont, kArea);
    c.setColor(6, 0xFF6BD2EE); // the diagram
    // The box takes its size from frame 0 but its place from the argument; the 220, 100 of the
    // editing area must not reach the file.
    const LayoutBox composed = c.toLayoutBox(QPoint(12, 34));
    EXPECT_EQ(composed.set[1], (Geometry{160, 100, 12, 34}));
    EXPECT_EQ(composed.set[2], composed.set[1]);

    QTemporaryDir dir;
    const QString path = dir.filePath("vodash.loc");
    ASSERT_TRUE(Layout_Save(path, Layout{{composed}, {}}));
    Layout back;
    ASSERT_TRUE(Layout_Load(path, &back, kFont));
    ASSERT_EQ(back.boxes.size(), 1u);
    // The file carries no colour for the scales and the scroll bar: they read back as the
    // reader gives them.
    LayoutBox expected = composed;
    // Only elements whose colour is not stored are adjusted; the others must come back in the
    // colour they were composed with.
    for (LayoutElement& e : expected.elements)
        if (!elementHasColor(e.type))
            e.color = e.type == typeOf(ElementType::OscScale) ? kFont : colors::White;
    EXPECT_EQ(back.boxes.front(), expected);
    // Element 5 is frame 6, coloured above: elements count from 0, while frame 0 is the box.
    EXPECT_EQ(back.boxes.front().elements[5].color, 0xFF6BD2EEu);
}

TEST_F(Compose, AnEditedBoxBringsItsElementsWithoutTheirTimers) {
    using T = ElementType;
    load(Layout{{boxOf(16, 0, {200, 120, 10, 10},
                       {elementOf(T::LongName, {190, 30, 4, 4}, colors::Red),
                        elementOf(T::FuelAveraging, {190, 30, 4, 40}, colors::Blue)}),
                 boxOf(25, 2, {300, 200, 10, 10},
                       {elementOf(T::OscScale, {20, 150, 2, 2}, colors::White, 3),
                        elementOf(T::OscDiagram, {200, 150, 30, 2}, colors::Lime)})},
                {}});
    // The file names two elements, and the model adds the timer as a third.
    ASSERT_EQ(model->box(0)->elements.size(), 3u); // the button's timer

    const ElementComposition fuel = edit(0, QSize(500, 400));
    EXPECT_EQ(fuel.editedBox(), 0);
    EXPECT_EQ(fuel.page(), 0);
    // 200 x 120 lies within 90 percent of the work area, 450 x 360, so nothing is shrunk.
    EXPECT_EQ(fuel.factors(), QPointF(1, 1));
    EXPECT_EQ(fuel.frames()[0].rect, QRect(200, 90, 200, 120));
    EXPECT_EQ(fuel.frames()[1], (ComposedFrame{1, QRect(4, 4, 190, 30), colors::Red, 0}));
    EXPECT_EQ(fuel.frames()[2], (ComposedFrame{18, QRect(4, 40, 190, 30), colors::Blue, 0}));
    // The box and two elements: the timer has no frame, so a later save cannot store it as an
    // element of its own.
    EXPECT_EQ(fuel.frames().size(), 3u);

    // The values differ from the ready arrangement's 100, off and 400, so falling back to that
    // would be noticed.
    ComposedScope scope;
    scope.expand = 120;
    scope.view[3] = true;
    scope.range[3] = 777;
    const ElementComposition osc = edit(1, QSize(500, 400), scope);
    EXPECT_EQ(osc.scope(), scope);
    EXPECT_EQ(osc.frames()[1], (ComposedFrame{32, QRect(2, 2, 20, 150), colors::White, 3}));
    EXPECT_EQ(osc.frames()[2], (ComposedFrame{30, QRect(30, 2, 200, 150), colors::Lime, 0}));

    // A box the window's fit has scaled is composed as it is shown, its elements with it.
    model->fitter().BoxRelayout(0, QSize(400, 240), false);
    // 400 x 240 is twice the stored size and still within 450 x 360, so the caption's width of 190
    // becomes 380.
    const ElementComposition scaled = edit(0, QSize(500, 400));
    EXPECT_EQ(scaled.frames()[0].rect.size(), QSize(400, 240));
    EXPECT_EQ(scaled.frames()[1].rect, model->element(model->box(0)->elements[0])->geometry);
    EXPECT_EQ(scaled.frames()[1].rect.width(), 380);
}

TEST_F(Compose, AnEditedBoxIsStoredLastInPlaceOfItsOldSectionAtMostNinetyPercentOfTheWorkArea) {
    using T = ElementType;
    load(Layout{{boxOf(1, 3, {100, 50, 10, 10}),
                 boxOf(7, 3, {800, 700, 10, 70},
                       {elementOf(T::LongName, {400, 40, 8, 4}, colors::Red),
                        elementOf(T::BarHorizontal, {392, 20, 400, 100})}),
                 boxOf(5, 3, {100, 50, 10, 280})},
                {}});
    ElementComposition c = edit(1, QSize(500, 400));
    // Each direction has its own factor: 0.9 x 500 / 800 = 0.5625 across and 0.9 x 400 / 700 down.
    // The proportions of the box are not kept.
    EXPECT_EQ(c.factors(), QPointF(0.5625, 360.0 / 700));
    // 700 times 0.9 x 400 / 700 is a hair below 360 in floating point: still 360.
    EXPECT_EQ(c.frames()[0].rect.size(), QSize(450, 360));
    // Element places and sizes are cut to whole pixels, not rounded: 8 x 0.5625 = 4.5 gives 4, and
    // 40 x 360 / 700 = 20.57 gives 20. For the bar, 392 x 0.5625 = 220.5 gives 220.
    EXPECT_EQ(c.frames()[1].rect, QRect(4, 2, 225, 20));
    EXPECT_EQ(c.frames()[2].rect, QRect(225, 51, 220, 10));

    ASSERT_TRUE(model->layouts().SaveComposition(c, QPoint(30, 40)));
    // Channel 7 stood in the middle and is now last. Its old section is gone rather than left
    // beside the new one, so the file still ends at GEN_3.
    EXPECT_EQ(sectionTags(), (std::vector<int>{1, 5, 7}));
    EXPECT_FALSE(layoutBytes().contains("[GEN_4]"));
    ASSERT_EQ(model->boxCount(), 3);
    const BoxItem& stored = *model->boxes().back();
    EXPECT_EQ(stored.channel, 7);
    EXPECT_EQ(stored.page(), 3);
    EXPECT_EQ(stored.geometry, QRect(30, 40, 450, 360));
    ASSERT_EQ(stored.elements.size(), 2u);
    const ElementItem& caption = *model->element(stored.elements[0]);
    // The frames are stored as composed; scaling them a second time on the way to the model would
    // show here.
    EXPECT_EQ(caption.geometry, QRect(4, 2, 225, 20));
    EXPECT_EQ(caption.color(), colors::Red);
    EXPECT_EQ(model->element(stored.elements[1])->geometry, QRect(225, 51, 220, 10));
}

TEST_F(Compose, ANewBoxIsStoredAfterTheLastSectionAndBuilt) {
    load(Layout{{boxOf(1, 2, {100, 50, 10, 10}), boxOf(5, 2, {100, 50, 10, 80})}, {}});
    ElementComposition c = ElementComposition::forChannel(7, 2, kFont, kArea);
    c.setRect(c.create(typeOf(ElementType::LongName), kFont), QRect(10, 10, 120, 30), kArea);
    c.setRect(c.create(typeOf(ElementType::BarHorizontal), kFont), QRect(10, 45, 120, 12), kArea);
    c.setColor(1, colors::Yellow);
    c.align(kArea);
    ASSERT_TRUE(model->layouts().SaveComposition(c, QPoint(20, 30)));

    EXPECT_TRUE(layoutBytes().contains("[GEN_3]"));
    EXPECT_EQ(sectionTags(), (std::vector<int>{1, 5, 7}));
    ASSERT_EQ(model->boxCount(), 3);
    const BoxItem& stored = *model->boxes().back();
    EXPECT_EQ(stored.channel, 7);
    EXPECT_EQ(stored.page(), 2);
    // The frames span 120 x 47, from 10, 10 to 130, 57, so align makes the box 128 x 55 and moves
    // them by -6, -6: the bar's top goes from 45 to 39.
    EXPECT_EQ(stored.geometry, QRect(20, 30, 128, 55));
    ASSERT_EQ(stored.elements.size(), 2u);
    const ElementItem& caption = *model->element(stored.elements[0]);
    EXPECT_EQ(caption.type, 1);
    EXPECT_EQ(caption.geometry, QRect(4, 4, 120, 30));
    EXPECT_EQ(caption.color(), colors::Yellow);
    EXPECT_EQ(model->element(stored.elements[1])->geometry, QRect(4, 39, 120, 12));
}

TEST_F(Compose, WithNoRoomOrNoWriteTheFileAndTheBoxesStayAsTheyWere) {
    // All fifty sections taken: a new box is refused, an edited one still takes its own place.
    Layout full;
    // The channels run from 1 to 24 and then start over, so the last section, n = 49, has channel
    // 1 + 49 % 24 = 2.
    for (int n = 0; n < kMaxLayoutSections; ++n)
        full.boxes.push_back(boxOf(1 + n % 24, 1, {60, 30, 4 + n, 4}));
    load(full);
    const QByteArray before = layoutBytes();
    const QStringList boxes = boxesAsTheyStand();
    QString why;
    EXPECT_FALSE(model->layouts().SaveComposition(
        ElementComposition::forChannel(7, 1, kFont, kArea), QPoint(10, 10), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(layoutBytes(), before);
    EXPECT_EQ(boxesAsTheyStand(), boxes);

    ASSERT_TRUE(model->layouts().SaveComposition(edit(0, QSize(500, 400)), QPoint(10, 10)));
    EXPECT_EQ(model->boxCount(), kMaxLayoutSections);
    // Box 0 has channel 1 and the last section had channel 2 before, so a 1 at the end shows that
    // the edited box moved there.
    EXPECT_EQ(sectionTags().back(), 1);

    // A file that cannot be written (a name that leaves no room for the temporary file beside
    // it, which holds even for root): neither a new nor an edited box changes anything.
    paths.layoutFile = QDir(paths.userDataFolder).filePath(QString(251, u'x') + ".loc");
    load(Layout{
        {boxOf(1, 2, {100, 50, 10, 10}),
         boxOf(7, 2, {100, 50, 10, 80}, {elementOf(ElementType::CurrentData, {90, 20, 4, 4})})},
        {}});
    model->fitter().BoxRelayout(0, QSize(150, 60), false); // shown unlike stored, as after a fit
    const QByteArray unwritable = layoutBytes();
    const QStringList standing = boxesAsTheyStand();
    // Both compositions are made before the first save is tried. The edited one stays valid for
    // the second round because the failed save before it leaves the boxes alone.
    for (const ElementComposition& c :
         {ElementComposition::forChannel(7, 2, kFont, kArea), edit(1, QSize(500, 400))}) {
        SCOPED_TRACE(c.editedBox());
        // Emptied each round, so that the reason given for the first failure cannot stand in for a
        // missing second one.
        why.clear();
        EXPECT_FALSE(model->layouts().SaveComposition(c, QPoint(10, 10), &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(layoutBytes(), unwritable);
        EXPECT_EQ(boxesAsTheyStand(), standing);
    }
}
