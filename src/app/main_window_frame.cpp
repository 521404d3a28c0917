// What follows a new place, size or state of the window: the side forms, the overlays and the
// boxes follow it.
#include "app/main_window.h"
#include "app/window_handles.h"
#include "display/ui/dashboard.h"
#include "shell/program.h"
#include "shell/ui/busy_indicator.h"
#include "shell/ui/message_overlay.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

namespace vodash {

void MainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (windowState() == Qt::WindowNoState)
        m_normalPlace = geometry();
    // However the window was moved (the window system's move included), the side forms follow.
    sideFormsFollow();
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (windowState() == Qt::WindowNoState)
        m_normalPlace = geometry();
    if (m_handles)
        m_handles->sizeChanged();
    sideFormsFollow();
    if (m_message && m_message->isVisible())
        m_message->place();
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
    if (m_dashboard)
        m_dashboard->lamps().setPaused(windowState() & Qt::WindowMinimized);
    if (!m_program.flags().Program_Running)
        return;
    // Minimising and coming back changes nothing: the boxes are as they were.
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    if ((windowState() & Qt::WindowMinimized) || (old & Qt::WindowMinimized))
        return;
    m_program.Event_Add(Stage::Relayout, 100);
}

bool MainWindow::moving() const {
    return m_handles && m_handles->moving();
}

bool MainWindow::resizing() const {
    return m_handles && m_handles->resizing();
}

} // namespace vodash
