// The editor's hand on a real display model and its layout file, without a window: presses,
// drags, grips and nudges given as plain data, the page, long-press, gesture and nudge-pause
// timers in virtual time.

#include "display/model_room.h"
#include "editing/box_handling.h"
#include "editing/box_moves.h"
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vodash;

namespace {

// Page 2 holds boxes 0 and 1, the strip box 2.
const QByteArray kLayout = "[GEN_1]\nTag=1\nPage=2\nWidth_1=120\nHeight_1=60\nPos_X_1=40\n"
                           "Pos_Y_1=40\n"
                           "[GEN_2]\nTag=2\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=300\n"
                           "Pos_Y_1=200\n"
                           "[GEN_3]\nTag=3\nPage=0\nWidth_1=80\nHeight_1=30\nPos_X_1=10\n"
                           "Pos_Y_1=4\n";

// Where the pages and the strip lie on the screen: the strip right under the pages.
const QPoint kPage(100, 130);
const QPoint kStrip(100, 130 + 700);
constexpr int kHold = 800;

struct Hand : test::ModelRoom {
    std::unique_ptr<LayoutEdits> edits;
    std::unique_ptr<DisplayBoxMoves> moves;
    std::unique_ptr<BoxHandling> hand;
    bool busy = false; // an oscilloscope records or shows a file
    int opened = 0;
    bool dragMode = false;
    quint64 time = 0;
    QPoint at; // the pointer on the screen

    void SetUp() override {
        ModelRoom::SetUp();
        settings.edit()->GEN_Snap = false;
        tab = 1; // page 2 shown
        QFile f(paths.layoutFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kLayout);
        f.close();
        model->layouts().LoadLayout();
        ASSERT_EQ(model->boxCount(), 3);
        edits = std::make_unique<LayoutEdits>(*model);
        moves = std::make_unique<DisplayBoxMoves>(*model, *this);
        hand = std::make_unique<BoxHandling>(*moves, *edits, clock, [this] { return busy; });
        // The window opens the editor when asked, as its Editor_Start does.
        QObject::connect(hand.get(), &BoxHandling::openWanted, hand.get(), [this] {
            ++opened;
            hand->open();
        });
        QObject::connect(hand.get(), &BoxHandling::dragModeChanged, hand.get(),
                         [this](bool on) { dragMode = on; });
    }

    // A fresh start for the next case of a table.
    void restart() {
        hand.reset();
        moves.reset();
        edits.reset();
        opened = 0;
        dragMode = false;
        SetUp();
    }

    QRect geometry(int n) const { return model->box(n)->geometry; }
    QPoint origin(int n) const { return model->box(n)->page() == 0 ? kStrip : kPage; }
    qint32 written(int n, const char* key) const {
        IniFile loc;
        EXPECT_TRUE(loc.load(paths.layoutFile));
        return loc.readInteger(QStringLiteral("GEN_%1").arg(n + 1), QString::fromLatin1(key), -1);
    }

    // A press on box n (on its own panel, or on an element of it) at `inBox`.
    bool press(int n, QPoint inBox, bool onPanel = true) {
        at = origin(n) + geometry(n).topLeft() + inBox;
        return hand->pressBox(n, onPanel, ++time, at, inBox, kHold);
    }
    // A press on the selected frame, on a grip or inside.
    void pressFrame(QPoint inFrame, int grip = FrameGrip::None) {
        const QPoint o = origin(hand->selected());
        at = o + hand->frame().topLeft() + inFrame;
        hand->pressFrame(grip, at, at - o);
    }
    void moveTo(QPoint screen) {
        at = screen;
        const QPoint inPlace = hand->selected() >= 0 ? at - origin(hand->selected()) : at;
        hand->pointerMove(at, inPlace, true);
    }
    // A drag in steps, as a hand makes it.
    void dragBy(QPoint by, int steps = 8) {
        const QPoint from = at;
        for (int i = 1; i <= steps; ++i)
            moveTo(from + by * i / steps);
    }
};

} // namespace

TEST_F(Hand, AClickSelectsAndMovesNothingADragMovesTheBoxAsOneStep) {
    const QRect start = geometry(0);
    ASSERT_TRUE(press(0, QPoint(60, 50)));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(hand->selected(), 0);
    EXPECT_EQ(hand->frame(), start);
    EXPECT_TRUE(hand->dragging());
    EXPECT_TRUE(dragMode); // no swipe while the box is in hand
    moveTo(at);            // the pointer where it was pressed: still a click
    EXPECT_TRUE(hand->pointerRelease());
    EXPECT_EQ(geometry(0), start);
    EXPECT_FALSE(edits->canUndo());

    press(0, QPoint(60, 50));
    dragBy(QPoint(30, 20));
    EXPECT_EQ(hand->frame(), start.translated(30, 20)); // the frame follows the pointer...
    EXPECT_EQ(geometry(0), start);                      // ...the model waits for the drop
    hand->pointerRelease();
    EXPECT_EQ(geometry(0), start.translated(30, 20));
    EXPECT_EQ(hand->frame(), geometry(0));
    EXPECT_EQ(written(0, "Pos_X_1"), 70);
    EXPECT_EQ(edits->stack().count(), 1);

    hand->undoRedo(true);
    EXPECT_EQ(geometry(0), start);
    EXPECT_EQ(hand->frame(), start); // the frame comes along
    EXPECT_EQ(written(0, "Pos_X_1"), 40);
}

TEST_F(Hand, AFrameHeldOutsideItsPageIsHandedOverAfterASecond) {
    const struct {
        const char* what;
        int box;
        QPoint by;
        int page;      // where the box is then
        int tab;       // the page shown
        bool inHand;   // the drag goes on there
        int undoSteps; // a hand-over that lets go is a step of its own
    } cases[] = {
        {"past the right edge", 0, QPoint(1280, 0), 3, 2, false, 1},
        {"past the left edge", 1, QPoint(-400, 0), 1, 0, false, 1},
        {"below the page, over the strip", 1, QPoint(0, 520), 0, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        press(c.box, QPoint(2, 2));
        dragBy(c.by);
        ASSERT_TRUE(hand->pageTimerRunning());
        clock.advance(BoxHandling::kPageTickMs - 1);
        EXPECT_EQ(model->box(c.box)->page(), 2);
        clock.advance(1);
        EXPECT_EQ(model->box(c.box)->page(), c.page);
        EXPECT_EQ(tab, c.tab);
        EXPECT_EQ(hand->dragging(), c.inHand);
        EXPECT_FALSE(hand->pageTimerRunning());
        EXPECT_EQ(hand->selected(), c.box);
        EXPECT_EQ(hand->frame(), geometry(c.box));
        EXPECT_EQ(edits->stack().count(), c.undoSteps);
        EXPECT_TRUE(dragMode);
        // Let go on a new page, it is written there, and the swipe stays held off a moment
        // longer. (In hand on the strip, it is written when let go.)
        if (!c.inHand) {
            EXPECT_EQ(written(c.box, "Page"), c.page);
            clock.advance(BoxHandling::kGestureRestMs - 1);
            EXPECT_TRUE(dragMode);
            clock.advance(1);
            EXPECT_FALSE(dragMode);
        }
    }
}

TEST_F(Hand, ABoxOnTheStripRisesBackOntoThePageShown) {
    press(1, QPoint(2, 2));
    dragBy(QPoint(0, 520)); // the pointer over the strip
    clock.advance(BoxHandling::kPageTickMs);
    ASSERT_EQ(model->box(1)->page(), 0);
    ASSERT_TRUE(hand->dragging());
    // Up out of the strip: the frame may rise above it while the timer runs.
    dragBy(QPoint(0, -80));
    ASSERT_TRUE(hand->pageTimerRunning());
    EXPECT_LT(hand->frame().top(), 0);
    clock.advance(BoxHandling::kPageTickMs);
    EXPECT_EQ(model->box(1)->page(), 2);
    EXPECT_FALSE(hand->dragging());
    hand->pointerRelease();
    EXPECT_EQ(written(1, "Page"), 2);
    // The trip is one step back, to where it started.
    ASSERT_EQ(edits->stack().count(), 1);
    hand->undoRedo(true);
    EXPECT_EQ(model->box(1)->page(), 2);
    EXPECT_EQ(geometry(1), QRect(300, 200, 100, 50));
}

TEST_F(Hand, AHoldOnAnElementOpensTheEditorOnlyWhenLongAndStill) {
    const struct {
        const char* what;
        int holdMs;
        QPoint wander; // the pointer moves this far while held
        bool released; // let go before the hold is long enough
        bool opens;
    } cases[] = {
        {"long and still", kHold, QPoint(0, 0), false, true},
        {"too short", kHold - 1, QPoint(0, 0), false, false},
        {"wandering a little", kHold, QPoint(6, 4), false, true},
        {"wandering too far", kHold, QPoint(6, 5), false, false},
        {"let go early", kHold, QPoint(0, 0), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // The press is the element's: the editor does not take it.
        EXPECT_FALSE(press(0, QPoint(20, 10), false));
        EXPECT_EQ(hand->selected(), -1);
        moveTo(at + c.wander);
        if (c.released)
            hand->pointerRelease();
        clock.advance(c.holdMs);
        EXPECT_EQ(hand->isOpen(), c.opens);
        EXPECT_EQ(hand->selected(), -1); // opened, but nothing selected
        hand->pointerRelease();
        clock.advance(kHold);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
    }
}

TEST_F(Hand, APressPassedOnFromAnElementToItsBoxIsTheSamePress) {
    EXPECT_FALSE(press(0, QPoint(20, 10), false));
    // The same press reaching the box's panel: still the element's.
    EXPECT_FALSE(hand->pressBox(0, true, time, at, QPoint(20, 10), kHold));
    EXPECT_EQ(hand->selected(), -1);
    // A new press there selects.
    EXPECT_TRUE(press(0, QPoint(20, 10)));
    EXPECT_EQ(hand->selected(), 0);
}

TEST_F(Hand, AGripSizesTheBoxNoSmallerThanTheMinimumAsOneStep) {
    press(0, QPoint(2, 2));
    hand->pointerRelease();
    const QRect start = geometry(0);
    pressFrame(QPoint(119, 59), FrameGrip::Right | FrameGrip::Bottom);
    EXPECT_TRUE(hand->resizing());
    dragBy(QPoint(120, 60));
    EXPECT_EQ(geometry(0), QRect(start.topLeft(), start.size() * 2));
    EXPECT_EQ(hand->frame(), geometry(0));
    dragBy(QPoint(-400, -400)); // far past the top left corner
    EXPECT_EQ(geometry(0).size(), QSize(BoxHandling::kMinimumBox, BoxHandling::kMinimumBox));
    EXPECT_EQ(geometry(0).topLeft(), start.topLeft());
    dragBy(QPoint(300, 150));
    hand->pointerRelease();
    EXPECT_FALSE(hand->resizing());
    EXPECT_EQ(written(0, "Width_1"), geometry(0).width());
    ASSERT_EQ(edits->stack().count(), 1);
    hand->undoRedo(true);
    EXPECT_EQ(geometry(0), start);
}

TEST_F(Hand, NudgeKeysAreWrittenAfterAPauseAndARunIsOneStep) {
    hand->open();
    hand->selectNext(); // box 0
    ASSERT_EQ(hand->selected(), 0);
    const QRect start = geometry(0);
    for (int i = 0; i < 3; ++i) { // a key held down repeats
        hand->keyNudge(BoxHandling::MoveRight);
        clock.advance(BoxHandling::kNudgePauseMs - 1);
    }
    EXPECT_EQ(geometry(0), start.translated(3, 0));
    EXPECT_EQ(hand->frame(), geometry(0));
    EXPECT_EQ(written(0, "Pos_X_1"), 40); // not yet: the keys have not rested
    clock.advance(1);
    EXPECT_EQ(written(0, "Pos_X_1"), 43);

    // The nudge buttons: written when let go, or when another box is nudged.
    hand->nudge(BoxHandling::IncWidth);
    hand->nudge(BoxHandling::DecHeight);
    EXPECT_EQ(written(0, "Width_1"), 120);
    hand->selectNext(); // box 1: what the nudges of box 0 did is written first
    EXPECT_EQ(written(0, "Width_1"), 121);
    EXPECT_EQ(written(0, "Height_1"), 59);

    // Each run of nudges of one box is one step back.
    EXPECT_EQ(edits->stack().count(), 1);
    hand->undoRedo(true);
    EXPECT_EQ(geometry(0), start);
    EXPECT_EQ(written(0, "Pos_X_1"), 40);
}

TEST_F(Hand, NudgesWaitForTheBoxToBeOutOfThePointersHand) {
    press(0, QPoint(2, 2)); // in hand: the nudges wait
    const QRect start = geometry(0);
    hand->nudge(BoxHandling::MoveDown);
    EXPECT_EQ(geometry(0), start);
    hand->pointerRelease();
    hand->nudge(BoxHandling::MoveDown);
    EXPECT_EQ(geometry(0), start.translated(0, 1));
    // Against the page's right edge, a nudge starts the box on its way to the next page.
    const int W = room.pages.width();
    model->fitter().moveBoxToPage(0, 2, QRect(QPoint(W - 120, 40), start.size()));
    hand->nudge(BoxHandling::MoveRight);
    EXPECT_TRUE(hand->pageTimerRunning());
    clock.advance(BoxHandling::kPageTickMs);
    EXPECT_EQ(model->box(0)->page(), 3);
}

TEST_F(Hand, SelectObjectVisitsThePageShownAndTheStripInOrder) {
    hand->open();
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        hand->selectNext();
        visited.push_back(hand->selected());
        EXPECT_FALSE(hand->dragging());
        EXPECT_FALSE(dragMode);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
    tab = 2; // page 3 is empty: the strip alone
    hand->selectNext();
    EXPECT_EQ(hand->selected(), 2);
}

TEST_F(Hand, NoBoxIsTakenWhileAnOscilloscopeIsBusy) {
    busy = true;
    EXPECT_TRUE(press(0, QPoint(2, 2))); // the press is the editor's all the same
    EXPECT_EQ(hand->selected(), -1);
    EXPECT_FALSE(hand->isOpen());
    busy = false;
    press(0, QPoint(2, 2));
    EXPECT_EQ(hand->selected(), 0);
}

TEST_F(Hand, ALayoutBuiltAnewDropsTheSelectionAndTheNudgeNotYetWritten) {
    hand->open();
    hand->selectNext();
    hand->keyNudge(BoxHandling::MoveRight);
    model->layouts().ReloadLayout(); // from the file, where the nudge is not yet
    EXPECT_EQ(hand->selected(), -1);
    ASSERT_EQ(geometry(0).x(), 40);
    // The new box 0 moved and not yet saved: the old nudge's pause must not write it.
    model->fitter().moveBoxToPage(0, 2, geometry(0).translated(37, 0));
    clock.advance(BoxHandling::kNudgePauseMs);
    EXPECT_EQ(written(0, "Pos_X_1"), 40);
}
