// The layout editor driven as a user drives it: pointer and touch events go to the window and
// find their widgets the way the window system's do; timers run on virtual time.

#include "app/main_window.h"
#include "app/window_header.h"
#include "display/ui/dashboard.h"
#include "display/ui/rc_strip_widget.h"
#include "editing/ui/element_editor.h"
#include "editing/ui/layout_editor.h"
#include "layouts/file_dialog_model.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/file_dialog_overlay.h"
#include "layouts/ui/layout_forms.h"
#include "layouts/ui/page_menu.h"
#include "settings/ini_file.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleHints>
#include <QTabWidget>
#include <QTest>

#include "installed_window.h"
#include "list_clicks.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

// Page 2 holds boxes 0 and 1, the strip box 2; box 0 has a caption over its upper half, the
// strip box a value whose size does not divide evenly.
const QByteArray kLayout = "[GEN_1]\nTag=1\nPage=2\nWidth_1=120\nHeight_1=60\nPos_X_1=40\n"
                           "Pos_Y_1=40\nObj=1\nObj1_Type=1\nObj1_Width_1=100\nObj1_Height_1=30\n"
                           "Obj1_Pos_X_1=10\nObj1_Pos_Y_1=5\n"
                           "[GEN_2]\nTag=2\nPage=2\nWidth_1=100\nHeight_1=50\nPos_X_1=300\n"
                           "Pos_Y_1=200\n"
                           "[GEN_3]\nTag=3\nPage=0\nWidth_1=80\nHeight_1=30\nPos_X_1=10\n"
                           "Pos_Y_1=4\nObj=1\nObj1_Type=3\nObj1_Width_1=71\nObj1_Height_1=19\n"
                           "Obj1_Pos_X_1=3\nObj1_Pos_Y_1=5\n";

struct EditorFixture : test::InstalledWindow {
    void SetUp() override {
        InstalledWindow::SetUp();
        writeSettings();
        writeLayout(kLayout);
        start();
        ASSERT_EQ(window->places().tabs->currentIndex(), 1);
        program->settings().edit()->GEN_Snap = false;
    }
    LayoutEditor& editor() { return *window->editor(); }
    DisplayPages& pages() { return window->dashboard()->pages(); }
    DisplayModel& model() { return pages().model(); }
    GenBox* box(int n) { return pages().GEN_Boxes[size_t(n)]; }
    QWindow* handle() { return window->windowHandle(); }
    QPoint inWindow(QWidget* w, QPoint local) { return w->mapTo(window.get(), local); }

    // The pointer as the window system gives it.
    void press(QWidget* w, QPoint local) {
        QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow(w, local));
    }
    void moveTo(QPoint inWin) { QTest::mouseMove(handle(), inWin); }
    void release(QPoint inWin) { QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWin); }
    // A drag in steps, as a hand makes it.
    QPoint drag(QPoint from, QPoint by, int steps = 8) {
        QPoint at = from;
        for (int i = 1; i <= steps; ++i) {
            at = from + by * i / steps;
            moveTo(at);
        }
        return at;
    }
    void click(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(handle(), Qt::LeftButton, {}, inWindow(b, b->rect().center()));
    }
    // Box 0 taken below its caption and let go `by` further.
    void dragBoxZero(QPoint by) {
        const QPoint grab = inWindow(box(0), QPoint(60, 50));
        press(box(0), QPoint(60, 50));
        release(drag(grab, by));
    }
    // A row of the editor's Arrangement menu.
    void arrangement(int row) {
        click(top(LayoutEditor::TopArrangement));
        advance(100);
        ASSERT_TRUE(window->pageMenu()->isVisible());
        test::clickRow(window->pageMenu()->list(), row);
        // The menu closes: the window system gives the main window the keys again.
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    FileDialogOverlay* fileDialog() { return window->layoutForms()->dialogOverlay(); }
    QAbstractButton* top(int n) { return editor().topToolbar()->button(n); }
    QAbstractButton* bottom(int n) { return editor().bottomToolbar()->button(n); }
    QByteArray section(int n, const QString& key) {
        IniFile loc;
        EXPECT_TRUE(loc.load(program->paths().layoutFile));
        return loc.readString(QStringLiteral("GEN_%1").arg(n), key, QString()).toUtf8();
    }
};

} // namespace

TEST_F(EditorFixture, ALongPressOnAnElementOpensTheEditorAShortOneDoesNot) {
    QWidget* caption = pages().elementWidget(box(0)->elements.front());
    const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();
    const QPoint at = inWindow(caption, caption->rect().center());

    QTest::mousePress(handle(), Qt::LeftButton, {}, at);
    advance(hold / 2);
    release(at);
    advance(hold);
    EXPECT_FALSE(editor().Editor_IsOpen());

    QTest::mousePress(handle(), Qt::LeftButton, {}, at);
    advance(hold + 10);
    release(at);
    ASSERT_TRUE(editor().Editor_IsOpen());
    // The toolbars: over the header and over the status band, every button with a picture
    // (no picture files installed here: the theme's or the program's own drawing stands in).
    EXPECT_FALSE(window->header()->isVisible());
    EXPECT_EQ(editor().topToolbar()->geometry(), window->header()->geometry());
    EXPECT_EQ(editor().bottomToolbar()->geometry().bottom(), window->panel()->height() - 1);
    // Each says what it does in the program's words, not the name of its icon.
    for (auto* bar : {editor().topToolbar(), editor().bottomToolbar()})
        for (int n : bar->order()) {
            EXPECT_FALSE(bar->button(n)->icon().pixmap(16, 16).isNull()) << n;
            EXPECT_FALSE(bar->button(n)->toolTip().startsWith("EDT_")) << n;
        }
    EXPECT_EQ(editor().bottomToolbar()->button(LayoutEditor::DecHeight)->toolTip(),
              "Height - 1 pixel"); // its icon is "Dec_W"
    EXPECT_EQ(editor().topToolbar()->button(LayoutEditor::TopLineUp)->toolTip(),
              "Line up the boxes of the page");
    // "Select object" takes the remote-control strip's place.
    EXPECT_FALSE(window->dashboard()->strip()->isVisible());
    EXPECT_EQ(editor().selectButton()->geometry(), window->dashboard()->strip()->geometry());
    EXPECT_EQ(editor().selectButton()->caption(), "Select object");
    // A larger window: the toolbars and the button keep their places.
    window->resize(window->width() + 150, window->height() + 90);
    QCoreApplication::processEvents();
    EXPECT_EQ(editor().topToolbar()->width(), window->panel()->width() - 8); // within the margins
    EXPECT_EQ(editor().bottomToolbar()->geometry().bottom(), window->panel()->height() - 1);
    EXPECT_EQ(editor().selectButton()->geometry(), window->dashboard()->strip()->geometry());
    EXPECT_FALSE(window->dashboard()->bandWidget()->isVisible() &&
                 window->dashboard()->bandWidget()->geometry().intersects(
                     editor().bottomToolbar()->geometry()) &&
                 !editor().bottomToolbar()->isVisible());
}

TEST_F(EditorFixture, ATouchHeldOnAnElementOpensTheEditorToo) {
    QWidget* caption = pages().elementWidget(box(0)->elements.front());
    static QPointingDevice* screen = QTest::createTouchDevice();
    const QPoint at = inWindow(caption, caption->rect().center());
    QTest::touchEvent(handle(), screen).press(0, at, handle());
    advance(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 10);
    QTest::touchEvent(handle(), screen).release(0, at, handle());
    EXPECT_TRUE(editor().Editor_IsOpen());
}

TEST_F(EditorFixture, ABoxDraggedPastTheRightEdgeLandsOnTheNextPage) {
    const QPoint grab = inWindow(box(0), QPoint(2, 2)); // the box's own panel
    press(box(0), QPoint(2, 2));
    ASSERT_TRUE(editor().Editor_IsOpen());
    ASSERT_EQ(editor().selected(), 0);
    const QPoint at = drag(grab, QPoint(window->places().tabs->width(), 0));
    EXPECT_TRUE(editor().pageTimerRunning());
    // Held against the edge, the page timer hands the box over.
    advance(1000);
    EXPECT_EQ(window->places().tabs->currentIndex(), 2);
    EXPECT_EQ(model().box(0)->page(), 3);
    EXPECT_EQ(box(0)->parentWidget(), window->places().scroll[2]->widget());
    EXPECT_FALSE(editor().dragging()); // let go there; the user takes it again to go on
    release(at);
    EXPECT_EQ(section(1, "Page"), "3");
    // The frame came along.
    ASSERT_NE(editor().selectionFrame(), nullptr);
    EXPECT_EQ(editor().selectionFrame()->parentWidget(), box(0)->parentWidget());
    EXPECT_EQ(editor().selectionFrame()->geometry(), box(0)->geometry());
}

TEST_F(EditorFixture, ABoxGoesOntoTheStripAndBackToThePageShown) {
    press(box(1), QPoint(2, 2));
    const QPoint grab = inWindow(box(1), QPoint(2, 2));
    // Down past the page's foot, the pointer over the strip.
    QPoint at = drag(grab, QPoint(0, window->places().tabs->height() - box(1)->y() + 20));
    advance(1000);
    ASSERT_EQ(model().box(1)->page(), 0);
    EXPECT_EQ(box(1)->parentWidget(), window->places().bottom);
    EXPECT_TRUE(editor().dragging()); // still in hand on the strip
    // Up out of the strip again.
    at = drag(at, QPoint(0, -80));
    advance(1000);
    EXPECT_EQ(model().box(1)->page(), 2);
    EXPECT_EQ(box(1)->parentWidget(), window->places().scroll[1]->widget());
    release(at);
    EXPECT_EQ(section(2, "Page"), "2");
}

TEST_F(EditorFixture, AGripResizesTheBoxAndItsElementsScaleAndUndoRedoFollow) {
    press(box(0), QPoint(2, 2));
    release(inWindow(box(0), QPoint(2, 2)));
    SelectionFrame* frame = editor().selectionFrame();
    ASSERT_NE(frame, nullptr);
    QWidget* caption = pages().elementWidget(box(0)->elements.front());
    const QSize before = box(0)->size();
    const QSize captionBefore = caption->size();
    // The bottom-right grip, pulled 120 right and 60 down: twice the size.
    const QPoint grip = inWindow(frame, QPoint(frame->width() - 2, frame->height() - 2));
    QTest::mousePress(handle(), Qt::LeftButton, {}, grip);
    const QPoint end = drag(grip, QPoint(before.width(), before.height()));
    release(end);
    EXPECT_EQ(box(0)->size(), before * 2);
    EXPECT_EQ(caption->size(), captionBefore * 2);
    EXPECT_EQ(frame->geometry(), box(0)->geometry());
    EXPECT_EQ(section(1, "Width_1"), QByteArray::number(before.width() * 2));

    // Ctrl+Z puts it back, Ctrl+Y does it again.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box(0)->size(), before);
    EXPECT_EQ(caption->size(), captionBefore);
    EXPECT_EQ(section(1, "Width_1"), QByteArray::number(before.width()));
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box(0)->size(), before * 2);
    // The toolbar's buttons do the same.
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(box(0)->size(), before);
    EXPECT_FALSE(top(LayoutEditor::TopUndo)->isEnabled());
}

TEST_F(EditorFixture, ADroppedBoxSnapsToItsNeighbours) {
    program->settings().edit()->GEN_Snap = true;
    program->settings().edit()->GEN_SnapG = 20;
    program->settings().edit()->GEN_Offset = true;
    program->settings().edit()->GEN_OffsetD = 4;
    const QRect b = box(1)->geometry(); // 300, 200, 100 x 50
    struct Case {
        const char* what;
        QPoint dropAt; // where box 0's top left is let go
        QRect expected;
    };
    const Case cases[] = {
        // 15 above box 1, left edges 10 apart: just above it, the left edges lined up.
        {"above", QPoint(b.left() + 10, b.top() - 15 - 60),
         QRect(b.left(), b.top() - 4 - 60, 120, 60)},
        // 12 right of box 1, tops 8 apart: beside it with the gap, the tops lined up.
        {"beside", QPoint(b.right() + 1 + 12, b.top() + 8),
         QRect(b.right() + 1 + 4, b.top(), 120, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint grab = inWindow(box(0), QPoint(60, 50)); // below the caption: the panel
        press(box(0), QPoint(60, 50));
        const QPoint end = drag(grab, c.dropAt - box(0)->pos());
        release(end);
        EXPECT_EQ(box(0)->geometry(), c.expected);
        EXPECT_EQ(model().box(0)->geometry, c.expected);
    }
}

TEST_F(EditorFixture, SelectObjectVisitsThePageAndTheStripInBoxOrder) {
    editor().Editor_Open();
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        click(editor().selectButton());
        visited.push_back(editor().selected());
        EXPECT_FALSE(editor().dragging());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0}));
    QTest::keyClick(window.get(), Qt::Key_Tab); // the key does the same
    EXPECT_EQ(editor().selected(), 1);
}

TEST_F(EditorFixture, TheNudgeButtonsSizeAndMoveTheSelectedBox) {
    editor().Editor_Open();
    click(bottom(LayoutEditor::MoveRight)); // nothing selected: nothing happens
    click(editor().selectButton());
    const QRect start = box(0)->geometry();
    struct Case {
        int button;
        QRect expected;
    };
    const Case cases[] = {
        {LayoutEditor::IncWidth, start.adjusted(0, 0, 1, 0)}, // "Inc_H" widens
        {LayoutEditor::IncHeight, start.adjusted(0, 0, 1, 1)},
        {LayoutEditor::DecWidth, start.adjusted(0, 0, 0, 1)},
        {LayoutEditor::MoveRight, start.adjusted(1, 0, 1, 1)},
        {LayoutEditor::MoveDown, start.adjusted(1, 1, 1, 2)},
        {LayoutEditor::MoveUp, start.adjusted(1, 0, 1, 1)},
        {LayoutEditor::MoveLeft, start.adjusted(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        click(bottom(c.button));
        EXPECT_EQ(box(0)->geometry(), c.expected) << c.button;
    }
    EXPECT_EQ(editor().selectionFrame()->geometry(), box(0)->geometry());
    EXPECT_EQ(section(1, "Height_1"), QByteArray::number(start.height() + 1)); // saved when let go
    // One run of nudges of one box is one step back.
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(box(0)->geometry(), start);
}

TEST_F(EditorFixture, DelAsksFirstAndNoKeepsTheBox) {
    editor().Editor_Open();
    click(top(LayoutEditor::TopDel)); // nothing selected: no question
    EXPECT_FALSE(window->messageOverlay()->isVisible());
    click(editor().selectButton());
    click(editor().selectButton()); // box 1
    click(top(LayoutEditor::TopDel));
    MessageOverlay* m = window->messageOverlay();
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->label()->text(), "Are you sure ?");
    click(m->button(1)); // No
    advance(200);
    EXPECT_EQ(model().boxCount(), 3);
    click(top(LayoutEditor::TopDel));
    click(m->button(0)); // Yes
    advance(200);
    EXPECT_EQ(model().boxCount(), 2);
    EXPECT_EQ(editor().selectionFrame(), nullptr);
    IniFile loc;
    ASSERT_TRUE(loc.load(program->paths().layoutFile));
    EXPECT_EQ(test::boxSections(loc), (QStringList{"GEN_1", "GEN_2"}));
    EXPECT_EQ(loc.readInteger("GEN_2", "Tag", 0), 3);
}

TEST_F(EditorFixture, GuidesFollowTheSelectionOnlyWhenSwitchedOn) {
    program->settings().edit()->GEN_Guide = false;
    editor().Editor_Open();
    click(top(LayoutEditor::TopGuide)); // on, nothing selected: no lines
    EXPECT_TRUE(program->settings().sts().GEN_Guide);
    EXPECT_EQ(editor().guides()[0], nullptr);
    click(editor().selectButton());
    ASSERT_NE(editor().guides()[0], nullptr);
    const QRect r = box(0)->geometry();
    EXPECT_EQ(editor().guides()[0]->x(), r.left());
    EXPECT_EQ(editor().guides()[3]->y(), r.bottom());
    click(top(LayoutEditor::TopGuide)); // off
    EXPECT_EQ(editor().guides()[0], nullptr);
}

TEST_F(EditorFixture, ExitWritesTheLayoutAtOnceAndTheToolbarsGoAMomentLater) {
    editor().Editor_Open();
    click(editor().selectButton());
    click(bottom(LayoutEditor::MoveRight));
    const QByteArray x = QByteArray::number(box(0)->x());
    QFile::remove(program->paths().layoutFile);
    click(top(LayoutEditor::TopExit));
    EXPECT_EQ(section(1, "Pos_X_1"), x);
    EXPECT_TRUE(editor().Editor_IsOpen());
    advance(100);
    EXPECT_FALSE(editor().Editor_IsOpen());
    EXPECT_EQ(editor().topToolbar(), nullptr);
    EXPECT_TRUE(window->header()->isVisible());
    EXPECT_TRUE(window->dashboard()->strip()->isVisible());
    EXPECT_EQ(editor().selectionFrame(), nullptr);
}

TEST_F(EditorFixture, CenterAndLineUpArrangeThePageShown) {
    program->settings().edit()->GEN_Offset = false;
    editor().Editor_Open();
    QWidget* stripValue = pages().elementWidget(box(2)->elements.front());
    const QRect stripBox = box(2)->geometry();
    const QRect stripValueAt = stripValue->geometry();
    click(top(LayoutEditor::TopLineUp));
    ASSERT_NE(box(2)->geometry(), stripBox); // the strip is fitted again
    const int W = window->places().tabs->width();
    EXPECT_EQ(box(0)->x(), (W - 120) / 2);
    EXPECT_EQ(box(1)->x(), (W - 100) / 2);
    EXPECT_EQ(box(1)->y(), box(0)->y() + 60); // stacked with no gap
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(box(0)->pos(), QPoint(40, 40));
    EXPECT_EQ(box(1)->pos(), QPoint(300, 200));
    // The strip's box and its element are back to the pixel, on screen and in the file.
    EXPECT_EQ(box(2)->geometry(), stripBox);
    EXPECT_EQ(stripValue->geometry(), stripValueAt);
    EXPECT_EQ(section(3, "Obj1_Width_1"), "71");
    EXPECT_EQ(section(3, "Obj1_Pos_X_1"), "3");
    EXPECT_EQ(section(3, "Obj1_Height_1"), "19");
}

TEST_F(EditorFixture, ABoxTheSnapPutsBackIsShownWhereTheFileHasItAndAClickMovesNothing) {
    program->settings().edit()->GEN_SnapG = 20;
    program->settings().edit()->GEN_Offset = true;
    program->settings().edit()->GEN_OffsetD = 4;
    editor().Editor_Open();
    // Box 0 let go 15 above box 1 (300, 200, 100 x 50) with snapping off: it stays there.
    dragBoxZero(QPoint(305, 125) - box(0)->pos());
    ASSERT_EQ(box(0)->pos(), QPoint(305, 125));
    // Snapping on, a click without a drag leaves it there, and is no step to undo.
    program->settings().edit()->GEN_Snap = true;
    const int steps = editor().edits().stack().count();
    press(box(0), QPoint(60, 50));
    release(inWindow(box(0), QPoint(60, 50)));
    EXPECT_EQ(model().box(0)->geometry.topLeft(), QPoint(305, 125));
    EXPECT_EQ(box(0)->pos(), QPoint(305, 125));
    EXPECT_EQ(editor().edits().stack().count(), steps);
    // Dragged a little, it snaps just above box 1.
    const QRect above(300, 136, 120, 60);
    dragBoxZero(QPoint(0, 12));
    ASSERT_EQ(model().box(0)->geometry, above);
    // 12 lower again, over box 1: the snap puts it back where it was, and so does the screen.
    dragBoxZero(QPoint(0, 12));
    EXPECT_EQ(model().box(0)->geometry, above);
    EXPECT_EQ(box(0)->geometry(), above);
    EXPECT_EQ(editor().selectionFrame()->geometry(), above);
    EXPECT_EQ(section(1, "Pos_Y_1"), "136");
    // The next drag starts from where the box is shown.
    program->settings().edit()->GEN_Snap = false;
    dragBoxZero(QPoint(30, 0));
    EXPECT_EQ(section(1, "Pos_X_1"), "330");
    EXPECT_EQ(section(1, "Pos_Y_1"), "136");
}

TEST_F(EditorFixture, NudgeKeysAreWrittenAfterAPauseWithoutExit) {
    editor().Editor_Open();
    click(editor().selectButton()); // box 0
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* written;
        int expected;
    } cases[] = {
        {Qt::Key_Right, {}, "Pos_X_1", 43},
        {Qt::Key_Down, Qt::ShiftModifier, "Height_1", 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        for (int i = 0; i < 3; ++i) { // a key held down repeats
            QTest::keyClick(window.get(), c.key, c.modifiers);
            advance(50);
        }
        advance(500);
        EXPECT_EQ(section(1, c.written), QByteArray::number(c.expected));
    }
    EXPECT_TRUE(editor().Editor_IsOpen());
}

TEST_F(EditorFixture, KeysGoToTheDialogOrTheQuestionOverTheEditor) {
    editor().Editor_Open();
    click(editor().selectButton()); // box 0
    const QRect start = box(0)->geometry();
    // Arrangement, Save: the file dialog with its name box over the editor.
    arrangement(PageMenu::RowSave);
    QLineEdit* name = fileDialog()->nameEdit();
    ASSERT_TRUE(name->isVisible());
    name->setFocus();
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Delete})
        QTest::keyClick(name, key);
    QTest::keyClick(name, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(box(0)->geometry(), start);
    EXPECT_EQ(model().box(0)->geometry, start);
    EXPECT_FALSE(window->messageOverlay()->isVisible()); // no Delete question
    // Esc closes the dialog, not the editor under it.
    QTest::keyClick(name, Qt::Key_Escape);
    advance(200);
    EXPECT_FALSE(fileDialog()->isVisible());
    ASSERT_TRUE(editor().Editor_IsOpen());

    // Del's question: the keys are its own; Esc dismisses it and the box stays.
    click(top(LayoutEditor::TopDel));
    ASSERT_TRUE(window->messageOverlay()->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(box(0)->geometry(), start);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    advance(200);
    EXPECT_FALSE(window->messageOverlay()->isVisible());
    EXPECT_TRUE(editor().Editor_IsOpen());
    EXPECT_EQ(model().boxCount(), 3);
    // Back to the editor: the keys move the box again, and Esc leaves the editor.
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(box(0)->x(), start.x() + 1);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    advance(200);
    EXPECT_FALSE(editor().Editor_IsOpen());
    EXPECT_EQ(section(1, "Pos_X_1"), QByteArray::number(start.x() + 1));
}

TEST_F(EditorFixture, UndoAfterNudgesCarriedABoxToTheNextPageGoesBackStepByStep) {
    editor().Editor_Open();
    // Box 1 dragged to just inside the page's right edge, then nudged against it.
    const int W = window->places().tabs->width();
    const QPoint grab = inWindow(box(1), QPoint(2, 2));
    press(box(1), QPoint(2, 2));
    release(drag(grab, QPoint(W - 104 - box(1)->x(), 0)));
    const QPoint dropped = box(1)->pos();
    for (int i = 0; i < 4; ++i)
        click(bottom(LayoutEditor::MoveRight));
    const QPoint nudged = box(1)->pos();
    ASSERT_NE(nudged, dropped);
    ASSERT_TRUE(editor().pageTimerRunning());
    advance(1000);
    ASSERT_EQ(model().box(1)->page(), 3);
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(model().box(1)->page(), 2);
    EXPECT_EQ(box(1)->pos(), nudged);
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(box(1)->pos(), dropped);
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(box(1)->pos(), QPoint(300, 200));
    EXPECT_EQ(section(2, "Pos_X_1"), "300");
}

TEST_F(EditorFixture, ABoxThatCannotBeAddedIsSaidInTheProgramsWords) {
    editor().Editor_Open();
    QByteArray fifty;
    for (int n = 1; n <= 50; ++n)
        fifty += QStringLiteral("[GEN_%1]\nTag=1\nPage=2\nWidth_1=20\nHeight_1=20\nPos_X_1=4\n"
                                "Pos_Y_1=4\n")
                     .arg(n)
                     .toUtf8();
    writeLayout(fifty);
    model().layouts().ReloadLayout();
    ASSERT_EQ(model().boxCount(), 50);
    auto said = [this](const char* key) {
        const MessageModel& m = program->messages();
        EXPECT_EQ(m.MSG_Kind(), MsgKind::Error);
        EXPECT_EQ(m.text(), program->lang().Lang_Text(QString::fromLatin1(key)));
        EXPECT_NE(m.text(), QString::fromLatin1(key)) << "said in words";
        program->messages().MSG_Close();
    };
    // The picture box ("Logo", the chooser's first row) and a composed box on a full layout.
    click(top(LayoutEditor::TopAdd));
    test::clickRow(window->chooser()->list(), 0);
    said("MSG_Layout_Full");
    editor().Chooser_Choice(7);
    ASSERT_TRUE(editor().elementMode());
    click(editor().elementEditor()->paletteButton(3));
    click(top(LayoutEditor::TopEdit)); // Save
    said("MSG_Layout_Full");
    EXPECT_TRUE(editor().elementMode()); // the composition is kept for another try
    click(top(LayoutEditor::TopExit));
    // A layout file that cannot be written (a folder stands in its place).
    ASSERT_TRUE(QFile::remove(paths().layoutFile));
    ASSERT_TRUE(QDir().mkdir(paths().layoutFile));
    click(top(LayoutEditor::TopAdd));
    test::clickRow(window->chooser()->list(), 0);
    said("MSG_Cannot_Save_File");
    EXPECT_EQ(model().boxCount(), 50);
}

namespace {

// What Arrangement puts in place of the layout shown, and how its question is answered.
struct Replacement {
    const char* what;
    int row;
    int answer;         // the button of its question
    const char* loaded; // a named layout's name, typed in the file dialog
};

struct ReplaceFixture : EditorFixture, ::testing::WithParamInterface<Replacement> {};

} // namespace

TEST_P(ReplaceFixture, AnotherLayoutIsOneStepBackToTheWholeLayoutBeforeIt) {
    const Replacement& r = GetParam();
    QDir().mkpath(paths().locationFolder);
    QFile named(paths().locationFolder + "/other.loc");
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.write("[GEN_1]\nTag=5\nPage=2\nWidth_1=200\nHeight_1=80\nPos_X_1=10\nPos_Y_1=10\n");
    named.close();
    editor().Editor_Open();
    dragBoxZero(QPoint(30, 20));
    ASSERT_EQ(box(0)->pos(), QPoint(70, 60));
    const QByteArray moved = model().layouts().layoutBytes();

    arrangement(r.row);
    ASSERT_TRUE(window->messageOverlay()->isVisible());
    click(window->messageOverlay()->button(r.answer));
    if (*r.loaded) {
        advance(100);
        ASSERT_TRUE(fileDialog()->isVisible());
        QTest::keyClicks(fileDialog()->nameEdit(), r.loaded);
        click(fileDialog()->actionButton());
    }
    advance(300);
    const QByteArray replaced = model().layouts().layoutBytes();
    ASSERT_NE(replaced, moved);
    ASSERT_TRUE(editor().Editor_IsOpen());

    // Undo: the whole layout before, file and boxes; then the move made before it.
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(model().layouts().layoutBytes(), moved);
    ASSERT_EQ(model().boxCount(), 3);
    EXPECT_EQ(box(0)->pos(), QPoint(70, 60));
    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(box(0)->pos(), QPoint(40, 40));
    EXPECT_EQ(box(1)->pos(), QPoint(300, 200));
    EXPECT_EQ(section(1, "Pos_X_1"), "40");
    EXPECT_FALSE(top(LayoutEditor::TopUndo)->isEnabled());
    // Redone, the other layout is back as it came.
    click(top(LayoutEditor::TopRedo));
    click(top(LayoutEditor::TopRedo));
    EXPECT_EQ(model().layouts().layoutBytes(), replaced);
    EXPECT_EQ(QFile::exists(paths().layoutFile), !replaced.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Arrangement, ReplaceFixture,
                         ::testing::Values(Replacement{"Load", PageMenu::RowLoad, 1, "other"},
                                           Replacement{"Default", PageMenu::RowDefault, 1, ""},
                                           Replacement{"Clear", PageMenu::RowClear, 0, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

namespace {

struct ElementFixture : EditorFixture {
    ElementEditor& element() { return *editor().elementEditor(); }
    // A frame of the element editor dragged by `by` (from its middle) or by a grip.
    void dragFrame(int n, QPoint from, QPoint by) {
        QWidget* f = element().frameWidget(n);
        ASSERT_NE(f, nullptr);
        const QPoint start = inWindow(f, from);
        QTest::mousePress(handle(), Qt::LeftButton, {}, start);
        release(drag(start, by));
    }
    IniFile layout() {
        IniFile loc;
        EXPECT_TRUE(loc.load(program->paths().layoutFile));
        return loc;
    }
};

} // namespace

TEST_F(ElementFixture, ANewBoxForChannelSevenIsComposedStoredShownAndUndone) {
    editor().Editor_Open();
    const QByteArray before = model().layouts().layoutBytes();
    // Add opens the general-data chooser; its row 7 composes a box for channel 7.
    click(top(LayoutEditor::TopAdd));
    ASSERT_TRUE(window->chooser()->isVisible());
    test::clickRow(window->chooser()->list(), 7);
    ASSERT_TRUE(editor().elementMode());
    EXPECT_TRUE(element().workPanel()->isVisible());
    ASSERT_EQ(element().composition().frames().size(), 1u); // frame 0 alone
    EXPECT_EQ(element().frameWidget(0)->size(), QSize(160, 100));
    EXPECT_EQ(element().preview()->geometry(), element().frameWidget(0)->geometry());
    ASSERT_NE(element().paletteButton(3), nullptr);
    EXPECT_EQ(element().paletteButton(3)->caption(), "Current data");
    EXPECT_EQ(element().paletteButton(30), nullptr); // the oscilloscope's palette is another

    click(element().paletteButton(3));     // current value
    click(element().paletteButton(7));     // horizontal bar
    EXPECT_FALSE(element().guidesShown()); // nothing selected yet
    ASSERT_EQ(element().composition().frames().size(), 3u);
    // The bar moved down by the pointer, the value widened by its right grip.
    dragFrame(2, QPoint(25, 25), QPoint(10, 40));
    EXPECT_EQ(element().composition().frames()[2].rect.topLeft(), QPoint(10, 40));
    EXPECT_TRUE(element().guidesShown()); // the guides follow the frame in hand
    QWidget* value = element().frameWidget(1);
    dragFrame(1, QPoint(value->width() - 2, value->height() / 2), QPoint(60, 0));
    EXPECT_EQ(element().composition().frames()[1].rect.width(), 110);

    click(top(LayoutEditor::TopEdit)); // Save
    EXPECT_FALSE(editor().elementMode());
    EXPECT_TRUE(editor().Editor_IsOpen());
    // The box is the layout's last section and among the boxes, on the page shown.
    IniFile loc = layout();
    ASSERT_EQ(test::boxSections(loc).size(), 4);
    EXPECT_EQ(loc.readInteger("GEN_4", "Tag", 0), 7);
    EXPECT_EQ(loc.readInteger("GEN_4", "Page", 0), 2);
    EXPECT_EQ(loc.readInteger("GEN_4", "Obj", 0), 2);
    EXPECT_EQ(loc.readInteger("GEN_4", "Obj1_Type", 0), 3);
    EXPECT_EQ(loc.readInteger("GEN_4", "Obj1_Width_1", 0), 110);
    EXPECT_EQ(loc.readInteger("GEN_4", "Obj2_Pos_Y_1", 0), 40);
    ASSERT_EQ(model().boxCount(), 4);
    EXPECT_EQ(model().box(3)->channel, 7);
    EXPECT_EQ(box(3)->parentWidget(), window->places().scroll[1]->widget());
    EXPECT_EQ(box(3)->elements.size(), 2u);

    click(top(LayoutEditor::TopUndo));
    EXPECT_EQ(model().boxCount(), 3);
    EXPECT_EQ(model().layouts().layoutBytes(), before);
    click(top(LayoutEditor::TopRedo));
    EXPECT_EQ(model().boxCount(), 4);
}

TEST_F(ElementFixture, AnEditedBoxKeepsItsPlaceAndTakesItsNewElementsAndColours) {
    editor().Editor_Open();
    click(editor().selectButton()); // box 0 with its caption
    const QPoint place = box(0)->pos();
    click(top(LayoutEditor::TopEdit));
    ASSERT_TRUE(editor().elementMode());
    ASSERT_EQ(element().composition().frames().size(), 2u);
    click(element().paletteButton(5)); // a held maximum besides the caption
    // Select object visits frame 1 first; Color opens the colour list for it.
    click(editor().selectButton());
    ASSERT_EQ(element().composition().selected(), 1);
    click(top(LayoutEditor::TopSnap)); // the Color button in this mode
    SelectionForm* list = window->selectionForm();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->kind(), 16);
    const QList<QListWidgetItem*> red = list->list()->findItems("Red", Qt::MatchExactly);
    ASSERT_EQ(red.size(), 1);
    test::clickRow(list->list(), list->list()->row(red.front()));
    EXPECT_EQ(element().composition().frames()[1].color, colors::Red);

    click(top(LayoutEditor::TopEdit)); // Save
    IniFile loc = layout();
    // The old section went, the others closed up, the edited box is the last one.
    ASSERT_EQ(test::boxSections(loc).size(), 3);
    EXPECT_EQ(loc.readInteger("GEN_1", "Tag", 0), 2);
    EXPECT_EQ(loc.readInteger("GEN_3", "Tag", 0), 1);
    EXPECT_EQ(loc.readString("GEN_3", "Obj1_Color", QString()), "Red");
    EXPECT_EQ(loc.readInteger("GEN_3", "Obj2_Type", 0), 5);
    EXPECT_EQ(QPoint(int(loc.readInteger("GEN_3", "Pos_X_1", 0)),
                     int(loc.readInteger("GEN_3", "Pos_Y_1", 0))),
              place);
}

TEST_F(ElementFixture, LeavingStoresNothingAndDelAsksFirst) {
    editor().Editor_Open();
    const QByteArray before = model().layouts().layoutBytes();
    editor().Chooser_Choice(9);
    ASSERT_TRUE(editor().elementMode());
    click(element().paletteButton(1));
    click(element().paletteButton(2));
    click(top(LayoutEditor::TopDel)); // nothing selected: no question
    EXPECT_FALSE(window->messageOverlay()->isVisible());
    click(editor().selectButton());
    click(top(LayoutEditor::TopDel));
    ASSERT_TRUE(window->messageOverlay()->isVisible());
    click(window->messageOverlay()->button(0)); // Yes
    ASSERT_EQ(element().composition().frames().size(), 2u);
    EXPECT_EQ(element().composition().frames()[1].type, 2); // the rest closed up
    click(top(LayoutEditor::TopExit));                      // leaves the element editor only
    EXPECT_FALSE(editor().elementMode());
    EXPECT_TRUE(editor().Editor_IsOpen());
    EXPECT_EQ(model().layouts().layoutBytes(), before);
    EXPECT_TRUE(window->places().tabs->isVisible());
}

TEST_F(ElementFixture, LeavingWhileDelAsksTakesTheQuestionAlong) {
    editor().Editor_Open();
    click(editor().selectButton()); // box 0 with its caption
    click(top(LayoutEditor::TopEdit));
    ASSERT_TRUE(editor().elementMode());
    click(editor().selectButton()); // its caption's frame
    click(top(LayoutEditor::TopDel));
    ASSERT_TRUE(window->messageOverlay()->isVisible());
    click(top(LayoutEditor::TopExit)); // leaves the element editor
    EXPECT_FALSE(editor().elementMode());
    EXPECT_FALSE(window->messageOverlay()->isVisible());
    // The same in the editor: Exit closes it and its question.
    ASSERT_EQ(editor().selected(), 0);
    click(top(LayoutEditor::TopDel));
    ASSERT_TRUE(window->messageOverlay()->isVisible());
    click(top(LayoutEditor::TopExit));
    advance(200);
    EXPECT_FALSE(editor().Editor_IsOpen());
    EXPECT_FALSE(window->messageOverlay()->isVisible());
    EXPECT_EQ(model().boxCount(), 3);
}

TEST_F(ElementFixture, ABoxBeingComposedWhenTheProgramClosesIsKept) {
    editor().Editor_Open();
    editor().Chooser_Choice(4);
    click(element().paletteButton(3));
    closeByButton();
    IniFile loc;
    ASSERT_TRUE(loc.load(paths().layoutFile));
    ASSERT_EQ(test::boxSections(loc).size(), 4);
    EXPECT_EQ(loc.readInteger("GEN_4", "Tag", 0), 4);
    EXPECT_EQ(loc.readInteger("GEN_4", "Obj1_Type", 0), 3);
}
