// The borderless window's frame: moving and resizing by its edges, and what follows a new
// place or size.
#include "app/main_window.h"

#include "app/logo_window.h"
#include "data/channels.h"
#include "display/ui/bar_value.h"
#include "display/ui/dashboard.h"
#include "session/connection_dialog.h"
#include "session/lifecycle.h"
#include "session/ui/connection_form.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/header_icons.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/version.h"
#include "shell/window_geometry.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace vodash {

namespace {

// A corner joins two flags, so TopLeft gives LeftEdge | TopEdge. Inside falls to the default and
// yields an empty set, but eventFilter() starts no resize for it.
Qt::Edges edgesOf(WindowEdge state) {
    switch (state) {
    case WindowEdge::Left:
        return Qt::LeftEdge;
    case WindowEdge::TopLeft:
        return Qt::LeftEdge | Qt::TopEdge;
    case WindowEdge::BottomLeft:
        return Qt::LeftEdge | Qt::BottomEdge;
    case WindowEdge::Right:
        return Qt::RightEdge;
    case WindowEdge::TopRight:
        return Qt::RightEdge | Qt::TopEdge;
    case WindowEdge::BottomRight:
        return Qt::RightEdge | Qt::BottomEdge;
    case WindowEdge::Top:
        return Qt::TopEdge;
    case WindowEdge::Bottom:
        return Qt::BottomEdge;
    default:
        return {};
    }
}

// Opposite corners lie on the same diagonal and share a shape: TopLeft and BottomRight take
// SizeFDiagCursor, the other two SizeBDiagCursor.
Qt::CursorShape cursorOf(WindowEdge state) {
    switch (state) {
    case WindowEdge::TopLeft:
    case WindowEdge::BottomRight:
        return Qt::SizeFDiagCursor;
    case WindowEdge::BottomLeft:
    case WindowEdge::TopRight:
        return Qt::SizeBDiagCursor;
    case WindowEdge::Top:
    case WindowEdge::Bottom:
        return Qt::SizeVerCursor;
    case WindowEdge::Left:
    case WindowEdge::Right:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

void MainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // The test is for equality with WindowNoState, so a maximised, minimised or full-screen place
    // is not recorded. currentPlace() relies on this when it saves the normal place of such a
    // window.
    if (windowState() == Qt::WindowNoState)
        m_normalPlace = geometry();
    // However the window was moved (the window system's move included), the side forms follow.
    sideFormsFollow();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The link text was cut for the label's earlier width, so it is cut again from the full text.
    elideLinkText();
    if (windowState() == Qt::WindowNoState)
        m_normalPlace = geometry();
    if (m_systemResize) {
        // The window system resizes without telling us when the drag ends: the full refit
        // follows once the size has stopped changing.
        m_resizeSettle->start(kResizeSettleMs);
    }
    sideFormsFollow();
    if (m_message && m_message->isVisible())
        m_message->place();
    // m_busy exists only between showBusy(true) and showBusy(false), so it is tested here on each
    // resize.
    if (m_busy)
        m_busy->place();
    // The boxes follow every change of the page size, however it came about.
    if (m_dashboard)
        m_dashboard->Align_Rescale();
}

void MainWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    // The same call pauses the lamps on minimising and lets them run again on return, so it must
    // come before the early returns below.
    if (m_dashboard)
        m_dashboard->lamps().setPaused(windowState() & Qt::WindowMinimized);
    // Button_CloseClick() clears this flag before beginClosing() drops the waiting Relayout;
    // without the test a state change during closing would queue a new one.
    if (!m_program.flags().Program_Running)
        return;
    // Minimising and coming back changes nothing: the boxes are as they were.
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    // On coming back the new state no longer has the minimised flag, so the old state has to be
    // looked at too.
    if ((windowState() & Qt::WindowMinimized) || (old & Qt::WindowMinimized))
        return;
    m_program.Event_Add(Stage::Relayout, 100);
}

// True only while the window follows the pointer by its own timer; a move carried out by the
// window system is not seen here.
bool MainWindow::moving() const {
    return m_moveTimer && m_moveTimer->isActive();
}

bool MainWindow::resizing() const {
    return m_resizeTimer && m_resizeTimer->isActive();
}

bool MainWindow::edgesMayResize() const {
    return !m_program.editorOpen() && !m_program.settings().sts().Full_Screen &&
           windowState() == Qt::WindowNoState && !(m_resizeTimer && m_resizeTimer->isActive());
}

void MainWindow::updateEdgeCursor(const QPoint& global) {
    if (!edgesMayResize())
        return;
    m_edgeState = edgeState(frameGeometry(), global);
    const Qt::CursorShape shape = cursorOf(m_edgeState);
    if (m_edgeState == WindowEdge::Inside) {
        // Inside takes the set cursor off instead of setting an arrow, so both widgets go back to
        // the cursor they inherit.
        Panel->unsetCursor();
        unsetCursor();
    } else {
        Panel->setCursor(shape);
        setCursor(shape);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        // A move only updates the cursor and is then passed on, so the watched widget still
        // receives it.
        updateEdgeCursor(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    } else if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            return QWidget::eventFilter(watched, e);
        const QPoint global = me->globalPosition().toPoint();
        if ((watched == Panel || watched == this) && edgesMayResize()) {
            // The edge is worked out again from the press position and not taken from m_edgeState,
            // which holds only the last move that was allowed to update it.
            const WindowEdge state = edgeState(frameGeometry(), global);
            if (state != WindowEdge::Inside) {
                startResize(state);
                return true;
            }
        }
        if (watched == Panel_Header && windowState() == Qt::WindowNoState &&
            !(m_moveTimer && m_moveTimer->isActive())) {
            // The offset of the pointer from the frame's corner is what stays constant during the
            // move: a press at (500, 120) on a frame at (400, 100) gives (100, 20).
            startMove(global - frameGeometry().topLeft());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void MainWindow::startMove(const QPoint& pressInWindow) {
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    // No window-system move here: follow the pointer until the button is let go.
    m_pressPoint = pressInWindow;
    Panel_Header->setCursor(Qt::ClosedHandCursor);
    // The timer is made once and used for every later move. Its callback reads m_pressPoint from
    // the member, so each press brings its own offset.
    if (!m_moveTimer)
        m_moveTimer = m_program.scheduler().createTimer([this] {
            // The button is polled, since the callback does not depend on a release event reaching
            // this window.
            if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
                m_moveTimer->stop();
                Panel_Header->unsetCursor();
            } else {
                // With an offset of (100, 20), a pointer at (530, 150) puts the frame's corner at
                // (430, 130).
                move(QCursor::pos() - m_pressPoint);
            }
            sizeCheck();
        });
    m_moveTimer->start(10);
}

void MainWindow::startResize(WindowEdge state) {
    if (windowHandle() && windowHandle()->startSystemResize(edgesOf(state))) {
        // The flag makes resizeEvent() restart the settling timer at each new size. It is started
        // here as well, so that it also runs out after a drag that never changes the size.
        m_systemResize = true;
        m_resizeSettle->start(kResizeSettleMs);
        return;
    }
    // The edge is held for the whole drag, wherever the pointer goes meanwhile.
    m_resizeState = state;
    if (!m_resizeTimer)
        m_resizeTimer = m_program.scheduler().createTimer([this] {
            if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
                // Each step starts from the current geometry, and the result passes the free
                // sizeCheck() before it is applied. The namespace is spelled out because the
                // member of the same name would hide that function.
                setGeometry(
                    vodash::sizeCheck(resizeStep(m_resizeState, geometry(), QCursor::pos())));
                sizeCheck();
            } else {
                m_resizeTimer->stop();
                Panel->unsetCursor();
                unsetCursor();
                // The full refit is queued once, after the button is let go; during the drag the
                // boxes follow through resizeEvent().
                m_program.Event_Add(Stage::Relayout, 100);
            }
        });
    m_resizeTimer->start(10);
}

} // namespace vodash
