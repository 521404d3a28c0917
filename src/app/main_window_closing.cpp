// Closing: the Close button, a termination from outside, the deadline, and what is written.
#include "app/main_window.h"
#include "app/window_handles.h"

#include "editing/ui/layout_editor.h"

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
#include <QDir>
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

Q_DECLARE_LOGGING_CATEGORY(lcWindow)

namespace vodash {

void MainWindow::Button_CloseClick() {
    m_closeRequested = true;
    m_program.setRunning({}, false, m_program.flags().Program_Closing);
    beginClosing();
    // A recording not kept yet (running, or stopped with its question open) is asked about
    // first; the answer closes.
    if (m_program.oscUnsaved()) {
        m_program.MSG_Show(true, MsgKind::OscilloscopeSave, QStringLiteral("MSG_OSC_Save"),
                           m_program.color(Msg_Warning));
        return;
    }
    m_program.Event_Add(Stage::ProgramCloses, 100);
    armCloseDeadline();
}

void MainWindow::beginClosing() {
    // The link and its retries stop first, and no queued reconnection or link message may
    // delay the closing message or take its place.
    m_program.setRunning({}, m_program.flags().Program_Running, true);
    if (m_link)
        m_link->Link_Shutdown();
    // A start-up or a refit still waiting is not worth the wait either.
    m_program.events().Event_Drop({int(Stage::StartupFinish), int(Stage::Relayout),
                                   int(Stage::LinkStart), int(Stage::LinkConnect),
                                   int(Stage::ConnectFailed), int(Stage::ConnectSucceeded),
                                   int(Stage::DiscoveryStart)});
}

void MainWindow::armCloseDeadline() {
    // Whatever state the program is in, a termination ends it: if the closing message has not
    // closed the window by then, it closes now (settings and layout are written as usual).
    if (!m_closeDeadline)
        m_closeDeadline = m_program.scheduler().createTimer(
            [this] {
                if (!m_closing) {
                    qCWarning(lcWindow) << "closing message did not end in time; closing now";
                    close();
                }
            },
            true);
    m_closeDeadline->start(kCloseDeadlineMs);
}

void MainWindow::requestClose() {
    m_terminating = true;
    if (m_closeRequested) {
        close(); // asked twice: do not wait for the closing message
        return;
    }
    Button_CloseClick();
    armCloseDeadline();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (m_closing) {
        e->accept();
        return;
    }
    m_program.use(m_program.Roles.session, [](SessionRole& s) { s.Link_Stop(); });
    QString settingsWhy;
    const bool settingsSaved = m_program.Settings_Write(currentPlace(), &settingsWhy);
    const bool layoutSaved = m_dashboard->SaveLayout();
    if ((!settingsSaved || !layoutSaved) && !m_saveFailedOnce && !m_terminating) {
        // Closing now would lose the settings or the layout without the user knowing: stay
        // open and say so. A second Close goes through; a termination from the system is never
        // held up by it.
        m_saveFailedOnce = true;
        m_closeRequested = false;
        m_program.setRunning({}, true, false);
        if (m_closeDeadline)
            m_closeDeadline->stop();
        if (m_link)
            m_link->Link_Resume();
        e->ignore();
        return;
    }
    m_notSaved.clear();
    if (!settingsSaved)
        m_notSaved << QStringLiteral("the settings (%1)").arg(settingsWhy);
    if (!layoutSaved)
        m_notSaved << QStringLiteral("the layout (%1)")
                          .arg(QDir::toNativeSeparators(m_program.paths().layoutFile));
    // A recording whose question was never answered (the program was told to end) is kept
    // whole rather than lost.
    if (m_program.oscUnsaved())
        m_dashboard->OSC_KeepOnClose();
    // A box being composed is kept too: it is stored as the layout's last box.
    if (m_editor && m_editor->elementMode())
        m_editor->ElementEdit_Save();
    m_closing = true;
    if (m_closeDeadline)
        m_closeDeadline->stop();
    m_program.events().shutdown();
    if (m_handles)
        m_handles->stop();
    if (m_logo)
        m_logo->close();
    e->accept();
}

WindowPlace MainWindow::currentPlace() const {
    // A maximised or minimised window keeps its normal place in the file, so un-maximising
    // returns there.
    const QRect g =
        windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)
            ? m_normalPlace
            : geometry();
    WindowPlace p;
    p.left = g.x();
    p.top = g.y();
    p.width = g.width();
    p.height = g.height();
    p.rcWidth =
        m_dashboard ? m_dashboard->RC_CurrentWidth() : double(m_program.settings().sts().RC_Width);
    return p;
}

} // namespace vodash
