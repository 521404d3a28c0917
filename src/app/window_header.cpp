#include "app/window_header.h"

#include "session/lifecycle.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"
#include "shell/ui/header_icons.h"
#include "shell/ui/step_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace vodash {

namespace {

QToolButton* headerButton(QWidget* parent, const char* name, int width) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(width, 40);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    return b;
}

} // namespace

WindowHeader::WindowHeader(Program& program, QWidget* parent)
    : QFrame(parent), ProgressBar_Connect(new StepBar(this)),
      Label_Header(new QLabel(QStringLiteral("Program name and version number"), this)),
      Label_Link(new QLabel(this)), Button_Connect(headerButton(this, "Button_Connect", 48)),
      Button_Settings(headerButton(this, "Button_Settings", 48)),
      Button_Min(headerButton(this, "Button_Min", 40)),
      Button_Max(headerButton(this, "Button_Max", 40)),
      Button_Close(headerButton(this, "Button_Close", 40)), m_program(program) {
    setObjectName(QStringLiteral("Panel_Header"));
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    ProgressBar_Connect->setObjectName(QStringLiteral("ProgressBar_Connect"));
    ProgressBar_Connect->setRange(0, 10);
    ProgressBar_Connect->setValue(0);
    ProgressBar_Connect->setTextVisible(false);
    ProgressBar_Connect->setFixedWidth(15);
    ProgressBar_Connect->setOrientation(Qt::Horizontal);
    Label_Header->setObjectName(QStringLiteral("Label_Header"));
    Label_Header->setWordWrap(false);
    Label_Header->setAlignment(Qt::AlignCenter);
    // The title takes the width it needs; the link's state gives way (it is elided, its tooltip
    // says it whole).
    Label_Header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Label_Header->setMinimumWidth(1);
    // The link's state at a glance, with the reason when there is no link.
    Label_Link->setObjectName(QStringLiteral("Label_Link"));
    Label_Link->setProperty("vodashOwnFont", true);
    Label_Link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_Link->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label_Link->installEventFilter(this);
    row->addWidget(ProgressBar_Connect);
    row->addWidget(Label_Header);
    row->addWidget(Label_Link, 1);
    for (QToolButton* b : {Button_Connect, Button_Settings, Button_Min, Button_Max, Button_Close})
        row->addWidget(b);
}

WindowHeader::~WindowHeader() = default;

void WindowHeader::attachLink(LinkLifecycle& link) {
    m_link = &link;
    connect(&link, &LinkLifecycle::linkStateChanged, this,
            [this](LinkState state, const QString& reason) { showLinkState(state, reason); });
    showLinkState(link.state(), link.stateDetail());
    connect(&link, &LinkLifecycle::connectEnabledChanged, Button_Connect, &QWidget::setEnabled);
    // Twice for every request: over a picture of the header under it, the bar repaints itself
    // alone, not the header and the window behind it. The picture is taken once for each
    // place of the header.
    connect(&link, &LinkLifecycle::exchangeProgress, ProgressBar_Connect, [this](int value) {
        ProgressBar_Connect->takeBehind();
        ProgressBar_Connect->showValueLater(value);
    });
}

void WindowHeader::setMaxLook(bool maximised) {
    m_maximisedLook = maximised;
    Button_Max->setIcon(
        headerIcon(maximised ? HeaderIcon::Restore : HeaderIcon::Maximise,
                   QColor::fromRgba(Style_Accent(m_program.settings().sts().Style))));
}

void WindowHeader::applyStyle() {
    const QColor c = QColor::fromRgba(Style_Accent(m_program.settings().sts().Style));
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
    // The link's state is written in a colour readable on the new background.
    if (m_link)
        showLinkState(m_link->state(), m_link->stateDetail());
}

void WindowHeader::applyTexts() {
    Language& lang = m_program.lang();
    Button_Connect->setToolTip(lang.Lang_Text(QStringLiteral("Connect")));
    Button_Settings->setToolTip(lang.Lang_Text(QStringLiteral("Settings")));
    Button_Min->setToolTip(lang.Lang_Text(QStringLiteral("Min")));
    Button_Max->setToolTip(lang.Lang_Text(QStringLiteral("Max")));
    Button_Close->setToolTip(lang.Lang_Text(QStringLiteral("Close")));
    if (m_link)
        showLinkState(m_link->state(), m_link->stateDetail());
}

void WindowHeader::showLinkState(LinkState state, const QString& reason) {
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
    const QString sheet = QStringLiteral("QLabel { color: %1; background: transparent; "
                                         "font-size: 11pt; font-weight: bold; }")
                              .arg(cssColor(c));
    // Every connection attempt sets the state twice: the same sheet set again would still
    // polish the label anew.
    if (Label_Link->styleSheet() != sheet)
        Label_Link->setStyleSheet(sheet);
    Label_Link->setToolTip(text);
    elideLinkText();
}

void WindowHeader::elideLinkText() {
    Label_Link->setText(Label_Link->fontMetrics().elidedText(m_linkText, Qt::ElideRight,
                                                             std::max(0, Label_Link->width())));
}

bool WindowHeader::eventFilter(QObject* watched, QEvent* e) {
    // However the link's label got its width (the window resized, the title changed), its text
    // is elided to it.
    if (watched == Label_Link && e->type() == QEvent::Resize)
        elideLinkText();
    return QFrame::eventFilter(watched, e);
}

} // namespace vodash
