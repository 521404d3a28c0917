// The header bar: its buttons, icons, the link state and the exchange bar's companions.
#include "app/main_window.h"
#include "layouts/ui/data_chooser.h"
#include "layouts/ui/page_menu.h"
#include "shell/ui/settings_menu.h"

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
#include <QToolTip>
#include <QVBoxLayout>
#include <QWindow>

namespace vodash {

void MainWindow::setMaxLook(bool maximised) {
    m_maximisedLook = maximised;
    Button_Max->setIcon(
        headerIcon(maximised ? HeaderIcon::Restore : HeaderIcon::Maximise, iconColor()));
}

QColor MainWindow::iconColor() const {
    return QColor::fromRgba(Style_Accent(m_program.settings().sts().Style));
}

void MainWindow::paintIcons() {
    const QColor c = iconColor();
    Button_Connect->setIcon(headerIcon(HeaderIcon::Refresh, c));
    Button_Settings->setIcon(headerIcon(HeaderIcon::Details, c));
    Button_Min->setIcon(headerIcon(HeaderIcon::Minimise, c));
    Button_Close->setIcon(headerIcon(HeaderIcon::Close, c));
    setMaxLook(m_maximisedLook);
    // Tooltips take their text colour from the control they explain (the program's font colour,
    // readable on the style's background) but their ground from the palette: the style's
    // background, not the toolkit's pale yellow.
    const Argb ground = Style_Background(m_program.settings().sts().Style);
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor::fromRgba(ground));
    tips.setColor(QPalette::ToolTipText,
                  QColor::fromRgba(readableOn(m_program.settings().sts().FNT_Color, ground)));
    QToolTip::setPalette(tips);
}

void MainWindow::showLinkState(LinkState state, const QString& reason) {
    QString text;
    ColItem colour = Msg_Warning;
    switch (state) {
    case LinkState::Up:
        text = m_program.lang().Lang_Text(QStringLiteral("Link_Up"));
        if (!reason.isEmpty())
            text += QStringLiteral(": ") + reason;
        colour = Msg_Complite;
        break;
    case LinkState::Connecting:
        text = m_program.lang().Lang_Text(QStringLiteral("Link_Starting"));
        colour = Msg_Action;
        break;
    case LinkState::Off:
    case LinkState::Down:
        text = m_program.lang().Lang_Text(QStringLiteral("Not_Connect"));
        if (!reason.isEmpty())
            text += QStringLiteral(": ") + reason;
        break;
    }
    m_linkText = text;
    const Argb c =
        readableOn(m_program.color(colour), Style_Background(m_program.settings().sts().Style));
    Label_Link->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; "
                                             "font-size: 11pt; font-weight: bold; }")
                                  .arg(cssColor(c)));
    Label_Link->setToolTip(text);
    elideLinkText();
}

void MainWindow::elideLinkText() {
    if (Label_Link)
        Label_Link->setText(Label_Link->fontMetrics().elidedText(m_linkText, Qt::ElideRight,
                                                                 std::max(0, Label_Link->width())));
}

void MainWindow::applyTexts() {
    Language& lang = m_program.lang();
    Button_Connect->setToolTip(lang.Lang_Text(QStringLiteral("Connect")));
    Button_Settings->setToolTip(lang.Lang_Text(QStringLiteral("Settings")));
    Button_Min->setToolTip(lang.Lang_Text(QStringLiteral("Min")));
    Button_Max->setToolTip(lang.Lang_Text(QStringLiteral("Max")));
    Button_Close->setToolTip(lang.Lang_Text(QStringLiteral("Close")));
    if (m_link)
        showLinkState(m_link->state(), m_link->stateDetail());
    // The forms that are open take the new texts too.
    if (m_settingsMenu && m_settingsMenu->isVisible())
        m_settingsMenu->refresh();
    if (pageMenu() && pageMenu()->isVisible())
        pageMenu()->open();
    if (chooser() && chooser()->isVisible())
        chooser()->open();
    if (m_connectionForm && m_connectionForm->isVisible())
        m_connectionForm->open();
    if (m_about && m_about->isVisible())
        m_about->open(lang.Lang_Text(SettingsMenu::captionKey(SettingsMenu::RowAbout)));
}

void MainWindow::Button_ConnectClick() {
    m_program.use(m_program.Roles.session, [](SessionRole& s) { s.Link_Start(); });
}

void MainWindow::Button_MinClick() {
    if (!(windowState() & Qt::WindowMinimized)) {
        showMinimized();
        return;
    }
    if (m_restoreTo == RestoreTo::Maximised)
        showMaximized();
    else
        showNormal();
}

void MainWindow::Button_MaxClick() {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        m_program.settings().edit()->Full_Screen = false;
        setMaxLook(false);
        showNormal();
        m_restoreTo = RestoreTo::Normal;
    } else {
        m_program.settings().edit()->Full_Screen = true;
        setMaxLook(true);
        showMaximized();
        m_restoreTo = RestoreTo::Maximised;
    }
    m_program.Event_Add(Stage::Relayout, 100);
}

void MainWindow::showBusy(bool on) {
    if (on && !m_busy) {
        m_busy = new BusyIndicator(m_program.scheduler(), this);
        m_busy->show();
    } else if (!on && m_busy) {
        m_busy->hide();
        m_busy->deleteLater();
        m_busy = nullptr;
    }
}

} // namespace vodash
