#pragma once

#include "core/scheduler.h"
#include "shell/window_geometry.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class QWidget;

namespace vodash {

// Moving the borderless window by its header and resizing it by its edges. The window system
// moves and resizes it where it offers to; elsewhere the program follows the pointer until the
// button is let go. The window hands it the mouse events of its frame, its header and its pages.
class WindowHandles final : public QObject {
    Q_OBJECT
public:
    // A window-system resize counts as ended when the size has not changed for this long.
    static constexpr int kResizeSettleMs = 300;

    // edgesAllowed: whether the edges resize now (not while the editor is open or the window is
    // maximised).
    WindowHandles(QWidget& window, QWidget& frame, QWidget& header, Scheduler& scheduler,
                  std::function<bool()> edgesAllowed);
    ~WindowHandles() override;

    bool moving() const;
    bool resizing() const;
    // The window changed its size (however that came about).
    void sizeChanged();
    // The window closes: a move or resize under way ends where it is.
    void stop();

signals:
    // The program moved or resized the window one step while following the pointer.
    void stepped();
    // A resize has ended: the boxes are fitted anew.
    void resizeEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool edgesMayResize() const;
    void updateEdgeCursor(const QPoint& global);
    void startMove(const QPoint& pressInWindow);
    void startResize(WindowEdge state);

    QWidget& m_window;
    QWidget& m_frame;
    QWidget& m_header;
    Scheduler& m_scheduler;
    std::function<bool()> m_edgesAllowed;
    std::unique_ptr<Timer> m_moveTimer;
    std::unique_ptr<Timer> m_resizeTimer;
    std::unique_ptr<Timer> m_resizeSettle; // end of a window-system resize
    bool m_systemResize = false;
    QPoint m_pressPoint;
    WindowEdge m_resizeState = WindowEdge::Inside;
};

} // namespace vodash
