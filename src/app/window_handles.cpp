#include "app/window_handles.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace vodash {

namespace {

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

WindowHandles::WindowHandles(QWidget& window, QWidget& frame, QWidget& header, Scheduler& scheduler,
                             std::function<bool()> edgesAllowed)
    : m_window(window), m_frame(frame), m_header(header), m_scheduler(scheduler),
      m_edgesAllowed(std::move(edgesAllowed)) {
    m_resizeSettle = scheduler.createTimer(
        [this] {
            m_systemResize = false;
            emit resizeEnded();
        },
        true);
}

WindowHandles::~WindowHandles() = default;

bool WindowHandles::moving() const {
    return m_moveTimer && m_moveTimer->isActive();
}

bool WindowHandles::resizing() const {
    return m_resizeTimer && m_resizeTimer->isActive();
}

void WindowHandles::sizeChanged() {
    // The window system resizes without telling us when the drag ends: the full refit follows
    // once the size has stopped changing.
    if (m_systemResize)
        m_resizeSettle->start(kResizeSettleMs);
}

void WindowHandles::stop() {
    if (m_moveTimer)
        m_moveTimer->stop();
    if (m_resizeTimer)
        m_resizeTimer->stop();
}

bool WindowHandles::edgesMayResize() const {
    return m_edgesAllowed() && !resizing();
}

void WindowHandles::updateEdgeCursor(const QPoint& global) {
    if (!edgesMayResize())
        return;
    const WindowEdge edge = edgeState(m_window.frameGeometry(), global);
    const Qt::CursorShape shape = cursorOf(edge);
    if (edge == WindowEdge::Inside) {
        m_frame.unsetCursor();
        m_window.unsetCursor();
    } else {
        m_frame.setCursor(shape);
        m_window.setCursor(shape);
    }
}

bool WindowHandles::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseMove) {
        updateEdgeCursor(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
    } else if (e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            return false;
        const QPoint global = me->globalPosition().toPoint();
        if ((watched == &m_frame || watched == &m_window) && edgesMayResize()) {
            const WindowEdge state = edgeState(m_window.frameGeometry(), global);
            if (state != WindowEdge::Inside) {
                startResize(state);
                return true;
            }
        }
        if (watched == &m_header && m_window.windowState() == Qt::WindowNoState && !moving()) {
            startMove(global - m_window.frameGeometry().topLeft());
            return true;
        }
    }
    return false;
}

void WindowHandles::startMove(const QPoint& pressInWindow) {
    if (m_window.windowHandle() && m_window.windowHandle()->startSystemMove())
        return;
    // No window-system move here: follow the pointer until the button is let go.
    m_pressPoint = pressInWindow;
    m_header.setCursor(Qt::ClosedHandCursor);
    if (!m_moveTimer)
        m_moveTimer = m_scheduler.createTimer([this] {
            if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
                m_moveTimer->stop();
                m_header.unsetCursor();
            } else {
                m_window.move(QCursor::pos() - m_pressPoint);
            }
            emit stepped();
        });
    m_moveTimer->start(10);
}

void WindowHandles::startResize(WindowEdge state) {
    if (m_window.windowHandle() && m_window.windowHandle()->startSystemResize(edgesOf(state))) {
        m_systemResize = true;
        m_resizeSettle->start(kResizeSettleMs);
        return;
    }
    m_resizeState = state;
    if (!m_resizeTimer)
        m_resizeTimer = m_scheduler.createTimer([this] {
            if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
                m_window.setGeometry(
                    sizeCheck(resizeStep(m_resizeState, m_window.geometry(), QCursor::pos())));
                emit stepped();
            } else {
                m_resizeTimer->stop();
                m_frame.unsetCursor();
                m_window.unsetCursor();
                emit resizeEnded();
            }
        });
    m_resizeTimer->start(10);
}

} // namespace vodash
