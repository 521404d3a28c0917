#include "editing/box_handling.h"

#include "editing/box_moves.h"

#include <algorithm>

namespace vodash {

BoxHandling::BoxHandling(BoxMoves& boxes, LayoutEdits& edits, Scheduler& scheduler,
                         std::function<bool()> blocked)
    : m_boxes(boxes), m_edits(edits), m_blocked(std::move(blocked)) {
    m_pageTimer = scheduler.createTimer([this] { pageTick(); });
    m_gestureTimer = scheduler.createTimer([this] { setDragMode(false); }, true);
    m_longPress = scheduler.createTimer(
        [this] {
            m_longPress->stop();
            if (m_longBox >= 0 && !m_open)
                emit openWanted();
            m_longBox = -1;
        },
        true);
    m_nudgeSave = scheduler.createTimer([this] { saveNudged(); }, true);

    // The frame stays with its box wherever the model puts it (a drop, an undo, a new window
    // size); a layout built anew has no box to select.
    connect(&boxes, &BoxMoves::boxChanged, this, &BoxHandling::boxChanged);
    connect(&boxes, &BoxMoves::boxGone, this, [this](int number) {
        if (number == m_longBox)
            m_longBox = -1;
    });
    connect(&boxes, &BoxMoves::cleared, this, [this] {
        // The boxes go: a nudge not yet written belongs to a box that is no more.
        m_nudged = -1;
        m_nudgeSave->stop();
        m_dragging = false;
        m_grip = FrameGrip::None;
        m_longBox = -1;
        deselect();
    });
}

BoxHandling::~BoxHandling() = default;

// ---------------------------------------------------------------------------------------------
// Opening and closing

void BoxHandling::open() {
    m_open = true;
    m_edits.clear(); // what was done while the editor was closed is no step of this session
    m_selectTag = -1;
}

void BoxHandling::close() {
    m_open = false;
    deselect();
    m_edits.clear();
}

bool BoxHandling::pageTimerRunning() const {
    return m_pageTimer->isActive();
}

bool BoxHandling::longPressRunning() const {
    return m_longPress->isActive();
}

void BoxHandling::setDragMode(bool on) {
    m_dragMode = on;
    if (on)
        m_gestureTimer->stop();
    emit dragModeChanged(on);
}

// ---------------------------------------------------------------------------------------------
// The selection

void BoxHandling::select(int number, QPoint inBox, QPoint screen) {
    if (m_blocked && m_blocked())
        return;
    if (!m_boxes.box(number))
        return;
    m_origin = inBox;
    deselect();
    const BoxItem* item = m_boxes.box(number);
    if (!item)
        return;
    m_dragging = true;
    m_moved = false;
    m_pressAt = screen;
    setDragMode(true);
    m_selected = number;
    m_frame = item->geometry;
    emit frameShown(number);
    m_before = m_edits.before(number);
    if (!m_open) {
        emit openWanted();
        if (m_open) {
            const std::vector<int> list = candidates();
            const auto it = std::find(list.begin(), list.end(), number);
            m_selectTag = it == list.end() ? -1 : int(it - list.begin());
        }
    }
}

void BoxHandling::selectNext() {
    if (!m_open)
        return;
    const std::vector<int> list = candidates();
    if (list.empty())
        return;
    ++m_selectTag;
    if (m_selectTag >= int(list.size()) || m_selectTag < 0)
        m_selectTag = 0;
    select(list[size_t(m_selectTag)], QPoint(1, 1), QPoint());
    m_dragging = false;
    setDragMode(false);
}

std::vector<int> BoxHandling::candidates() const {
    std::vector<int> out;
    const int page = m_boxes.shownPage() + 1;
    for (const auto& b : m_boxes.boxes())
        if (b && (b->page() == 0 || b->page() == page))
            out.push_back(b->number);
    return out;
}

void BoxHandling::deselect() {
    saveNudged();
    m_selected = -1;
    emit frameGone();
}

void BoxHandling::boxChanged(int number) {
    follow(number == m_selected);
}

void BoxHandling::follow(bool boxMoved) {
    if (m_selected < 0)
        return;
    const BoxItem* item = m_boxes.box(m_selected);
    if (!item) {
        deselect();
        return;
    }
    // Out of the pointer's hand the box is shown where the model has it: a drop the snap sent
    // back to where it was changes nothing in the model, but not so the dragged view. In hand
    // it stays where the pointer has it, unless the model itself moved it.
    if (!m_dragging || boxMoved)
        m_frame = item->geometry;
    emit frameChanged();
}

// ---------------------------------------------------------------------------------------------
// The pointer

bool BoxHandling::pressFrame(int grip, QPoint screen, QPoint inPlace) {
    if (m_selected < 0)
        return false;
    if (grip != FrameGrip::None) {
        startResize(grip, screen);
        return true;
    }
    saveNudged();
    // From the same point the moves are measured from, so that no rounding of a pointer
    // between pixels moves the box.
    m_origin = inPlace - m_frame.topLeft();
    m_dragging = true;
    m_moved = false;
    m_pressAt = screen;
    setDragMode(true);
    m_before = m_edits.before(m_selected);
    return true;
}

bool BoxHandling::pressBox(int number, bool onPanel, quint64 time, QPoint screen, QPoint inBox,
                           int holdMs) {
    // A press an element leaves unhandled reaches its box next: it is the same press.
    const bool again = time == m_lastPress.first && screen == m_lastPress.second;
    m_lastPress = {time, screen};
    if (again)
        return false;
    if (onPanel || m_open) {
        select(number, inBox, screen);
        return true;
    }
    // On an element while the editor is closed: the element works as always; held long
    // enough, the editor opens.
    m_longBox = number;
    m_longAt = screen;
    m_longPress->start(holdMs);
    return false;
}

bool BoxHandling::pointerMove(QPoint screen, QPoint inPlace, bool held) {
    if (m_longBox >= 0 && (screen - m_longAt).manhattanLength() > kLongPressSlack) {
        m_longPress->stop();
        m_longBox = -1;
    }
    if (m_grip != FrameGrip::None && m_selected >= 0) {
        resizeTo(screen);
        return true;
    }
    if (m_dragging && held) {
        moveTo(screen, inPlace);
        return true;
    }
    return false;
}

bool BoxHandling::pointerRelease() {
    m_longPress->stop();
    m_longBox = -1;
    if (m_grip != FrameGrip::None) {
        finishResize();
        return true;
    }
    if (m_dragging) {
        drop();
        return true;
    }
    return false;
}

void BoxHandling::moveTo(QPoint screen, QPoint inPlace) {
    if (m_selected < 0)
        return;
    const int number = m_selected;
    if (screen == m_pressAt && !m_moved)
        return; // not moved yet: a click changes nothing
    m_moved = true;
    QRect r = m_frame;
    r.moveTopLeft(inPlace - m_origin);
    if (m_boxes.frameLeftPlace(number, r) && !m_pageTimer->isActive())
        m_pageTimer->start(kPageTickMs);
    m_frame = m_boxes.clampFrame(number, r, m_pageTimer->isActive());
    emit frameChanged();
}

void BoxHandling::drop() {
    m_dragging = false;
    m_pageTimer->stop();
    m_gestureTimer->start(kGestureRestMs);
    if (m_selected < 0)
        return;
    if (!std::exchange(m_moved, false)) {
        follow(); // a click: the box stays as it is, unsnapped
        return;
    }
    const int number = m_selected;
    m_boxes.dropBox(number, m_frame.topLeft());
    m_edits.commit(m_before, tr("Move"));
    m_before = m_edits.before(number);
    follow(); // the model's place, also when the drop put it back where it was
}

void BoxHandling::pageTick() {
    if (m_selected < 0) {
        m_pageTimer->stop();
        return;
    }
    const int number = m_selected;
    switch (m_boxes.pageHandOver(number, m_frame)) {
    case HandOver::None:
        return;
    case HandOver::ToStrip:
        // On the strip the drag goes on; the timer waits for the frame to leave it again.
        m_pageTimer->stop();
        follow();
        return;
    default:
        // Let go on the new page: the user takes the box again to go on.
        m_pageTimer->stop();
        m_dragging = false;
        m_gestureTimer->start(kGestureRestMs);
        m_edits.commit(m_before, tr("Move to another page"));
        m_before = m_edits.before(number);
        follow();
        return;
    }
}

void BoxHandling::startResize(int grip, QPoint screen) {
    m_grip = grip;
    m_gripStart = m_frame;
    m_gripPress = screen;
    m_before = m_edits.before(m_selected);
    setDragMode(true);
}

void BoxHandling::resizeTo(QPoint screen) {
    const int number = m_selected;
    const BoxItem* item = m_boxes.box(number);
    if (!item)
        return;
    QRect r = FrameGrip::resized(m_gripStart, m_grip, screen - m_gripPress, kMinimumBox);
    r = m_boxes.clampFrame(number, r, false);
    m_boxes.moveBoxToPage(number, item->page(), r);
}

void BoxHandling::finishResize() {
    m_grip = FrameGrip::None;
    m_gestureTimer->start(kGestureRestMs);
    if (m_selected < 0)
        return;
    const int number = m_selected;
    m_boxes.saveBox(number);
    m_edits.commit(m_before, tr("Resize"));
    m_before = m_edits.before(number);
}

// ---------------------------------------------------------------------------------------------
// Nudges

void BoxHandling::nudge(int n) {
    if (!m_open || m_selected < 0 || m_dragging || m_grip != FrameGrip::None)
        return;
    const int number = m_selected;
    const BoxItem* item = m_boxes.box(number);
    if (!item)
        return;
    const LayoutEdits::Before before = m_edits.before(number);
    QRect r = item->geometry;
    switch (n) {
    case IncWidth:
        r.setWidth(r.width() + 1);
        break;
    case DecWidth:
        r.setWidth(std::max(kMinimumBox, r.width() - 1));
        break;
    case IncHeight:
        r.setHeight(r.height() + 1);
        break;
    case DecHeight:
        r.setHeight(std::max(kMinimumBox, r.height() - 1));
        break;
    case MoveUp:
        r.translate(0, -1);
        break;
    case MoveDown:
        r.translate(0, 1);
        break;
    case MoveLeft:
        r.translate(-1, 0);
        break;
    case MoveRight:
        r.translate(1, 0);
        break;
    default:
        return;
    }
    if (n >= MoveUp) {
        r = m_boxes.clampFrame(number, r, false);
        // Pushed past the page's edge, the box starts on its way to the next place.
        if (m_boxes.frameLeftPlace(number, r.translated(n == MoveRight ? 1 : 0, 0)) &&
            !m_pageTimer->isActive())
            m_pageTimer->start(kPageTickMs);
    }
    if (m_nudged >= 0 && m_nudged != number)
        saveNudged();
    m_boxes.moveBoxToPage(number, item->page(), r);
    m_nudged = number;
    m_edits.commit(before, tr("Nudge"), LayoutEdits::Kind::Nudge);
    // A later change (the page timer handing the box over) starts from here.
    m_before = m_edits.before(number);
}

void BoxHandling::keyNudge(int n) {
    nudge(n);
    if (m_nudged >= 0)
        m_nudgeSave->start(kNudgePauseMs);
}

void BoxHandling::saveNudged() {
    m_nudgeSave->stop();
    const int number = std::exchange(m_nudged, -1);
    if (number >= 0)
        m_boxes.saveBox(number);
}

// ---------------------------------------------------------------------------------------------
// Commands

void BoxHandling::arrange(int command) {
    deselect();
    const LayoutEdits::Before before = m_edits.beforeAll();
    m_boxes.arrange(command);
    m_edits.commit(before, command == 0 ? tr("Center") : tr("Line up"));
}

bool BoxHandling::deleteSelected() {
    if (m_selected < 0)
        return false;
    const int number = m_selected;
    deselect();
    // The sections close up and the pages are built anew.
    return m_edits.rebuild(tr("Delete"), [&] { return m_boxes.deleteBox(number); });
}

bool BoxHandling::addLogoBox(QString* why) {
    return m_edits.rebuild(tr("Add the picture box"), [&] { return m_boxes.addLogoBox(why); });
}

void BoxHandling::undoRedo(bool undo) {
    if (!m_open || m_dragging || m_grip != FrameGrip::None)
        return;
    saveNudged();
    if (undo)
        m_edits.undo();
    else
        m_edits.redo();
    follow();
}

} // namespace vodash
