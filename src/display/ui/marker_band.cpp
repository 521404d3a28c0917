#include "display/ui/marker_band.h"

#include "core/scheduler.h"
#include "display/marker_dropper.h"
#include "display/oscilloscope_model.h"
#include "display/replay.h"
#include "display/ui/replay_bar.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace vodash {

MarkerBand::MarkerBand(Program& program, MarkerDropper& dropper, OscilloscopeModel& oscilloscopes,
                       Replay& replay, const DisplayPlaces& places, QWidget* parent)
    : QFrame(parent), m_program(program), m_dropper(dropper), m_oscilloscopes(oscilloscopes),
      m_replay(replay), m_places(places) {
    setObjectName(QStringLiteral("MarkerBand"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(4);
    m_said = new QLabel(this);
    m_said->setObjectName(QStringLiteral("MarkerSaid"));
    m_said->setProperty("vodashOwnFont", true);
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("MarkerNote"));
    m_note->setMaxLength(kMarkerNoteLength);
    m_note->setMinimumWidth(220);
    m_note->setMaximumWidth(420);
    m_note->hide();
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("MarkerButton"));
    m_button->setFocusPolicy(Qt::NoFocus); // the keys stay with the pages
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setMinimumHeight(30);
    m_button->hide();
    row->addWidget(m_said);
    row->addWidget(m_note);
    row->addWidget(m_button);

    m_sayTimer = program.scheduler().createTimer(
        [this] {
            m_sayTimer->stop();
            if (m_note->isHidden())
                m_said->clear();
        },
        true);
    connect(m_button, &QToolButton::clicked, this, &MarkerBand::drop);
    connect(m_note, &QLineEdit::returnPressed, this, [this] { closeEntry(true); });
    // Leaving the entry keeps what was typed: nothing typed is lost.
    connect(m_note, &QLineEdit::editingFinished, this, [this] { closeEntry(true); });
    connect(&m_dropper, &MarkerDropper::changed, this, &MarkerBand::follow);
    connect(&program, &Program::textsChanged, this, &MarkerBand::follow);
    m_note->installEventFilter(this);
    qApp->installEventFilter(this);
    applyLook();
    follow();
}

MarkerBand::~MarkerBand() {
    qApp->removeEventFilter(this);
}

void MarkerBand::applyLook() {
    const STS_Record& sts = m_program.settings().sts();
    QFont f = programFont(sts);
    f.setPointSize(std::clamp(f.pointSize(), 8, 12));
    const QString color =
        QStringLiteral("color: %1; background: transparent;")
            .arg(cssColor(readableOn(sts.FNT_Color, Style_Background(sts.Style))));
    for (QWidget* w : std::initializer_list<QWidget*>{m_said, m_button}) {
        w->setFont(f);
        w->setStyleSheet(color);
    }
    m_note->setFont(f);
}

void MarkerBand::follow() {
    Language& lang = m_program.lang();
    m_button->setText(lang.Lang_Text(QStringLiteral("MRK_Button")));
    m_button->setToolTip(lang.Lang_Text(QStringLiteral("MRK_Button_Tip")));
    m_note->setPlaceholderText(lang.Lang_Text(QStringLiteral("MRK_Note")));
    const bool recording = m_dropper.recording();
    if (recording && m_button->isHidden())
        applyLook();
    m_button->setVisible(recording);
    // A recording that ends takes the note typed so far: the marker keeps it.
    if (!recording && !m_note->isHidden())
        closeEntry(true);
}

void MarkerBand::say(const QString& text) {
    m_said->setText(text);
    m_sayTimer->start(kSayMs);
}

void MarkerBand::drop() {
    // A note being typed for the last marker is kept before the next one is dropped.
    if (!m_note->isHidden())
        closeEntry(true);
    Language& lang = m_program.lang();
    QString why;
    if (!m_dropper.dropForNote(&why)) {
        say(!m_dropper.recording() ? lang.Lang_Text(QStringLiteral("MRK_Nothing_Records"))
            : why.isEmpty()        ? lang.Lang_Text(QStringLiteral("MRK_Not_Kept"))
                                   : why);
        return;
    }
    m_sayTimer->stop();
    m_said->setText(lang.Lang_Text(QStringLiteral("MRK_Dropped")));
    m_note->clear();
    m_note->show();
    m_note->setFocus(Qt::OtherFocusReason);
}

void MarkerBand::closeEntry(bool keep) {
    // Enter and the focus leaving both end the entry: the first one does.
    if (m_note->isHidden())
        return;
    const QString note = OSC_MarkerNote(m_note->text());
    // Hidden first: the focus leaving it must not close it twice.
    m_note->hide();
    Language& lang = m_program.lang();
    QString text = lang.Lang_Text(QStringLiteral("MRK_Dropped"));
    if (keep && !note.isEmpty() && m_dropper.noteWanted()) {
        QString why;
        if (m_dropper.noteLast(note, &why))
            text += QStringLiteral(": ") + note;
        else
            text = lang.Lang_Text(QStringLiteral("MRK_Not_Kept")) +
                   (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    m_dropper.forgetLast();
    say(text);
    // The keys go back to the pages.
    if (QWidget* column = m_places.tabs ? m_places.tabs->parentWidget() : nullptr)
        column->window()->setFocus(Qt::OtherFocusReason);
}

bool MarkerBand::eventFilter(QObject* watched, QEvent* e) {
    // Esc in the note entry is the entry's (it leaves the marker without a note), not the
    // window's shortcut.
    if (e->type() == QEvent::ShortcutOverride && watched == m_note &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        e->accept();
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == m_note) {
        if (k->key() == Qt::Key_Escape) {
            closeEntry(false);
            return true;
        }
        return QFrame::eventFilter(watched, e);
    }
    const auto held = k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (held != Qt::NoModifier || !ReplayBar::columnHasKeys(m_program, m_places))
        return QFrame::eventFilter(watched, e);
    switch (k->key()) {
    case Qt::Key_M:
        drop();
        return true;
    case Qt::Key_N:
    case Qt::Key_P: {
        const bool forward = k->key() == Qt::Key_N;
        if (m_replay.isOpen())
            m_replay.toMarker(forward);
        else
            m_oscilloscopes.OSC_JumpMarker(forward);
        return true;
    }
    default:
        return QFrame::eventFilter(watched, e);
    }
}

} // namespace vodash
