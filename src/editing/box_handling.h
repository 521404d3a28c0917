#pragma once

#include "core/scheduler.h"
#include "editing/frame_grip.h"
#include "editing/layout_edits.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vodash {

class BoxMoves;

// What the layout editor's user does with a box, decided from the pointer and the keys as
// plain data: a press selects a box (or, on an element while the editor is closed and held
// long enough, opens the editor), a drag moves its frame (kept in its place, and handed to
// another page or the strip when held outside it), a grip sizes it, the nudge buttons and keys
// move or size it by a pixel. Each change is recorded for undo when it ends; nudges are saved
// when the button is let go or once the keys have rested. The window shows what this decides:
// the frame at frame(), the box under it while dragged, and the swipe held off in drag mode.
//
// Positions: `screen` is the pointer on the screen (whether it moved at all), `inPlace` the
// pointer in the selected box's place (the page or the strip the frame lies on), `inBox` in
// the box pressed.
class BoxHandling : public QObject {
    Q_OBJECT
public:
    // The nudge buttons (the numbers the bottom toolbar goes by).
    enum Nudge : int {
        IncWidth = 1,
        DecWidth = 2,
        IncHeight = 3,
        DecHeight = 4,
        MoveUp = 5,
        MoveDown = 6,
        MoveLeft = 7,
        MoveRight = 8,
    };
    // How far a held pointer may wander before the hold no longer counts as a long press.
    static constexpr int kLongPressSlack = 10;
    // The smallest box the grips and the nudges make.
    static constexpr int kMinimumBox = 4;
    // Nudges by the keys are written once the keys have rested this long (a held key repeats
    // faster), as the buttons' are when let go.
    static constexpr int kNudgePauseMs = 500;
    // How long a frame is held outside its place for each page hand-over.
    static constexpr int kPageTickMs = 1000;
    // How long after a drag ends a swipe stays held off.
    static constexpr int kGestureRestMs = 1000;

    // blocked: while it says so no box is taken (an oscilloscope records or shows a file).
    BoxHandling(BoxMoves& boxes, LayoutEdits& edits, Scheduler& scheduler,
                std::function<bool()> blocked = {});
    ~BoxHandling() override;

    // The editor opens or closes: what was done before can no longer be undone; closing lets
    // the selection go.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    int selected() const { return m_selected; } // the selected box's number, -1 without
    QRect frame() const { return m_frame; }     // where its frame stands, in its place
    bool dragging() const { return m_dragging; }
    bool resizing() const { return m_grip != FrameGrip::None; }
    bool dragMode() const { return m_dragMode; } // a swipe does not turn the page
    int selectTag() const { return m_selectTag; }
    bool pageTimerRunning() const;
    bool longPressRunning() const;

    // A box selected and taken in hand at `inBox` (the editor opens with it).
    void select(int number, QPoint inBox, QPoint screen);
    // "Select object": the next box of the page shown and of the strip, in their order.
    void selectNext();
    // The selection goes (what the nudges did is written first).
    void deselect();

    // The pointer. A press on the frame takes a grip (or the frame itself to drag it); a press
    // on a box (on its own panel, or anywhere while the editor is open) selects it; on an
    // element with the editor closed it is the element's, and held for holdMs it opens the
    // editor. `time` tells one press from another: a press an element leaves unhandled reaches
    // its box next as the same press. Each returns whether the pointer is the editor's.
    bool pressFrame(int grip, QPoint screen, QPoint inPlace);
    bool pressBox(int number, bool onPanel, quint64 time, QPoint screen, QPoint inBox, int holdMs);
    bool pointerMove(QPoint screen, QPoint inPlace, bool held);
    bool pointerRelease();

    // One pixel by a nudge button, or by a key (written after a pause).
    void nudge(int n);
    void keyNudge(int n);
    void saveNudged();

    // Commands on the page shown and the selected box.
    void arrange(int command); // Center 0, LineUp 1
    bool deleteSelected();
    bool addLogoBox(QString* why);
    void undoRedo(bool undo);

signals:
    // The editor should open (a long press, or a box taken while it is closed).
    void openWanted();
    void dragModeChanged(bool on);
    // A new frame for box `number` at frame(); it moved or changed place; it went.
    void frameShown(int number);
    void frameChanged();
    void frameGone();

private:
    void setDragMode(bool on);
    void boxChanged(int number);
    void follow(bool boxMoved = false);
    void moveTo(QPoint screen, QPoint inPlace);
    void drop();
    void pageTick();
    void startResize(int grip, QPoint screen);
    void resizeTo(QPoint screen);
    void finishResize();
    std::vector<int> candidates() const;

    BoxMoves& m_boxes;
    LayoutEdits& m_edits;
    std::function<bool()> m_blocked;
    bool m_open = false;
    int m_selected = -1;
    QRect m_frame;
    int m_selectTag = -1;
    bool m_dragging = false;
    bool m_dragMode = false;
    QPoint m_origin;      // where the pointer holds the frame, in the frame
    bool m_moved = false; // the pointer moved the frame since it took it
    QPoint m_pressAt;     // where the pointer took the frame, on the screen
    int m_grip = FrameGrip::None;
    QRect m_gripStart;
    QPoint m_gripPress;
    LayoutEdits::Before m_before; // where the box stood when the pointer took it
    int m_nudged = -1;            // the box nudges moved, saved when let go or after a pause
    int m_longBox = -1;           // the box held for a long press
    QPoint m_longAt;
    std::pair<quint64, QPoint> m_lastPress; // the last press seen: its time and place
    std::unique_ptr<Timer> m_pageTimer;     // Timer_Pages
    std::unique_ptr<Timer> m_gestureTimer;  // Timer_Gesture
    std::unique_ptr<Timer> m_longPress;
    std::unique_ptr<Timer> m_nudgeSave; // a pause after the nudge keys
};

} // namespace vodash
