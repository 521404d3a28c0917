#include "display/ui/replay_bar.h"

#include "display/osc_pointer.h"
#include "display/replay.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace vodash {

namespace {

enum class Glyph { Close, Start, Back, Play, Pause, On, End, MarkerBack, MarkerOn, MarkerList };

// The buttons' pictures, drawn in the text colour so that they read in every style.
QIcon glyph(Glyph g, const QColor& color) {
    constexpr int s = 48;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    auto triangle = [&](double x0, double x1) { // pointing from x0 to x1
        QPainterPath path;
        path.moveTo(x0, 10);
        path.lineTo(x1, s / 2.0);
        path.lineTo(x0, s - 10);
        path.closeSubpath();
        p.drawPath(path);
    };
    auto bar = [&](double x) { p.drawRect(QRectF(x, 10, 6, s - 20)); };
    switch (g) {
    case Glyph::Close:
        p.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 13), QPointF(s - 13, s - 13));
        p.drawLine(QPointF(s - 13, 13), QPointF(13, s - 13));
        break;
    case Glyph::Start:
        bar(9);
        triangle(s - 10, 16);
        break;
    case Glyph::Back:
        triangle(30, 8);
        bar(33);
        break;
    case Glyph::Play:
        triangle(12, s - 8);
        break;
    case Glyph::Pause:
        bar(13);
        bar(s - 19);
        break;
    case Glyph::On:
        bar(9);
        triangle(18, s - 8);
        break;
    case Glyph::End:
        triangle(10, s - 16);
        bar(s - 15);
        break;
    case Glyph::MarkerList: {
        // A marker's flag over the lines of a list.
        p.drawRect(QRectF(10, 8, 4, 22));
        QPainterPath flag;
        flag.moveTo(14, 8);
        flag.lineTo(28, 15);
        flag.lineTo(14, 22);
        flag.closeSubpath();
        p.drawPath(flag);
        for (int k = 0; k < 2; ++k)
            p.drawRect(QRectF(10, 32 + k * 7, s - 20, 3));
        break;
    }
    case Glyph::MarkerBack:
    case Glyph::MarkerOn: {
        // A marker's flag, with an arrow the way it jumps.
        const bool on = g == Glyph::MarkerOn;
        const double pole = on ? s - 14 : 14;
        p.drawRect(QRectF(pole - 2, 8, 4, s - 16));
        QPainterPath flag;
        flag.moveTo(pole, 8);
        flag.lineTo(on ? pole - 14 : pole + 14, 15);
        flag.lineTo(pole, 22);
        flag.closeSubpath();
        p.drawPath(flag);
        if (on)
            triangle(6, 22);
        else
            triangle(s - 6, s - 22);
        break;
    }
    }
    return QIcon(pm);
}

QToolButton* barButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus); // the keys stay with the pages
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(34, 34);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The position slider with the recording's markers as ticks under its groove.
class MarkerSlider : public QSlider {
public:
    using QSlider::QSlider;
    void setTicks(std::vector<qint64> samples) {
        m_ticks = std::move(samples);
        update();
    }
    const std::vector<qint64>& ticks() const { return m_ticks; }

protected:
    void paintEvent(QPaintEvent* e) override {
        QSlider::paintEvent(e);
        if (m_ticks.empty())
            return;
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        const QRect groove =
            style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        // Where the handle's middle stands at each marker's sample.
        const int span = groove.width() - handle.width();
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 2));
        for (qint64 t : m_ticks) {
            const int x = groove.left() + handle.width() / 2 +
                          QStyle::sliderPositionFromValue(minimum(), maximum(),
                                                          int(std::min<qint64>(t, INT_MAX)), span);
            p.drawLine(x, 0, x, 5);
            p.drawLine(x, height() - 6, x, height() - 1);
        }
    }

private:
    std::vector<qint64> m_ticks;
};

} // namespace

ReplayBar::ReplayBar(Program& program, Replay& replay, const DisplayPlaces& places, QWidget* band,
                     QWidget* parent)
    : QFrame(parent), m_program(program), m_replay(replay), m_places(places), m_band(band) {
    setObjectName(QStringLiteral("ReplayBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(1);
    m_close = barButton(this, "ReplayClose");
    m_start = barButton(this, "ReplayStart");
    m_back = barButton(this, "ReplayBack");
    m_play = barButton(this, "ReplayPlay");
    m_on = barButton(this, "ReplayOn");
    m_end = barButton(this, "ReplayEnd");
    m_speed = barButton(this, "ReplaySpeed");
    m_speed->setFixedWidth(52);
    m_speed->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_previousMarker = barButton(this, "ReplayMarkerBack");
    m_nextMarker = barButton(this, "ReplayMarkerOn");
    m_markerList = barButton(this, "ReplayMarkerList");
    m_markerMenu = new QMenu(m_markerList);
    m_markerList->setMenu(m_markerMenu);
    m_markerList->setPopupMode(QToolButton::InstantPopup);
    m_markerList->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_slider = new MarkerSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("ReplaySlider"));
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setMinimumWidth(40);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("ReplayPosition"));
    m_text->setProperty("vodashOwnFont", true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_close, m_start, m_back, m_play, m_on, m_end, m_speed})
        row->addWidget(w);
    row->addWidget(m_previousMarker);
    row->addWidget(m_slider, 1);
    row->addWidget(m_nextMarker);
    row->addWidget(m_markerList);
    row->addWidget(m_text);

    connect(m_close, &QToolButton::clicked, this, [this] { m_replay.close(); });
    connect(m_start, &QToolButton::clicked, this, [this] { m_replay.toStart(); });
    connect(m_back, &QToolButton::clicked, this, [this] { m_replay.step(-1); });
    connect(m_play, &QToolButton::clicked, this, [this] { m_replay.togglePlay(); });
    connect(m_on, &QToolButton::clicked, this, [this] { m_replay.step(1); });
    connect(m_end, &QToolButton::clicked, this, [this] { m_replay.toEnd(); });
    connect(m_previousMarker, &QToolButton::clicked, this, [this] { m_replay.toMarker(false); });
    connect(m_nextMarker, &QToolButton::clicked, this, [this] { m_replay.toMarker(true); });
    connect(m_markerMenu, &QMenu::aboutToShow, this, &ReplayBar::listMarkers);
    // One click on, past the fastest back to the slowest; the keys go either way.
    connect(m_speed, &QToolButton::clicked, this, [this] {
        const int next = m_replay.speedIndex() + 1;
        m_replay.setSpeedIndex(next < int(Replay::kSpeedQuarters.size()) ? next : 0);
    });
    // Dragging seeks at every step; a click beside the handle pages, as sliders do.
    connect(m_slider, &QSlider::actionTriggered, this,
            [this] { m_replay.seek(m_slider->sliderPosition()); });
    connect(&m_replay, &Replay::opened, this, &ReplayBar::opened);
    connect(&m_replay, &Replay::closed, this, &ReplayBar::closed);
    connect(&m_replay, &Replay::positionChanged, this, &ReplayBar::showPosition);
    connect(&m_replay, &Replay::stateChanged, this, &ReplayBar::showState);
    connect(&m_replay, &Replay::stoppedForLink, this, [this] {
        m_program.MSG_Show(true, MsgKind::Notice, QStringLiteral("MSG_Replay_Stopped"),
                           m_program.color(Msg_Warning));
    });
    connect(&program, &Program::textsChanged, this, &ReplayBar::showState);
    qApp->installEventFilter(this);
    hide();
}

ReplayBar::~ReplayBar() {
    qApp->removeEventFilter(this);
}

void ReplayBar::applyLook() {
    const STS_Record& sts = m_program.settings().sts();
    const Argb background = Style_Background(sts.Style);
    const QColor ink = QColor::fromRgba(readableOn(sts.FNT_Color, background));
    m_close->setIcon(glyph(Glyph::Close, ink));
    m_start->setIcon(glyph(Glyph::Start, ink));
    m_back->setIcon(glyph(Glyph::Back, ink));
    m_on->setIcon(glyph(Glyph::On, ink));
    m_end->setIcon(glyph(Glyph::End, ink));
    m_previousMarker->setIcon(glyph(Glyph::MarkerBack, ink));
    m_nextMarker->setIcon(glyph(Glyph::MarkerOn, ink));
    m_markerList->setIcon(glyph(Glyph::MarkerList, ink));
    QPalette pal = m_slider->palette();
    pal.setColor(QPalette::WindowText, ink);
    m_slider->setPalette(pal);
    QFont f = programFont(sts);
    f.setPointSize(std::clamp(f.pointSize(), 8, 12));
    const QString color = QStringLiteral("color: %1; background: transparent;")
                              .arg(cssColor(readableOn(sts.FNT_Color, background)));
    for (QWidget* w : std::initializer_list<QWidget*>{m_text, m_speed}) {
        w->setFont(f);
        w->setStyleSheet(color);
    }
}

void ReplayBar::opened() {
    applyLook();
    // The markers, when the recording has them.
    std::vector<qint64> ticks;
    for (const OscMarker& m : m_replay.markers())
        ticks.push_back(m.sample);
    const bool marked = !ticks.empty();
    static_cast<MarkerSlider*>(m_slider)->setTicks(std::move(ticks));
    m_previousMarker->setVisible(marked);
    m_nextMarker->setVisible(marked);
    m_markerList->setVisible(marked);
    listMarkers();
    if (m_band)
        m_band->hide();
    show();
    showState();
    showPosition();
}

void ReplayBar::closed() {
    hide();
    if (m_band)
        m_band->show();
}

void ReplayBar::showState() {
    Language& lang = m_program.lang();
    const QColor ink = QColor::fromRgba(readableOn(
        m_program.settings().sts().FNT_Color, Style_Background(m_program.settings().sts().Style)));
    m_play->setIcon(glyph(m_replay.playing() ? Glyph::Pause : Glyph::Play, ink));
    m_speed->setText(Replay::speedText(m_replay.speedIndex()));
    const std::pair<QToolButton*, const char*> tips[]{{m_close, "RPL_Close"},
                                                      {m_start, "RPL_Start"},
                                                      {m_back, "RPL_Step_Back"},
                                                      {m_play, "RPL_Play"},
                                                      {m_on, "RPL_Step_On"},
                                                      {m_end, "RPL_End"},
                                                      {m_speed, "RPL_Speed"},
                                                      {m_previousMarker, "RPL_Marker_Previous"},
                                                      {m_nextMarker, "RPL_Marker_Next"},
                                                      {m_markerList, "RPL_Marker_List"}};
    for (const auto& [button, key] : tips)
        button->setToolTip(lang.Lang_Text(QString::fromLatin1(key)));
    m_slider->setToolTip(lang.Lang_Text(QStringLiteral("RPL_Position")));
}

void ReplayBar::showPosition() {
    if (!m_replay.isOpen())
        return;
    const QSignalBlocker quiet(m_slider);
    m_slider->setRange(
        0, int(std::min<qint64>(INT_MAX, std::max<qint64>(0, m_replay.sampleCount() - 1))));
    if (!m_slider->isSliderDown())
        m_slider->setValue(int(std::min<qint64>(INT_MAX, m_replay.position())));
    QString text = m_replay.positionText() + QStringLiteral(" / ") + m_replay.durationText();
    const QString clock = m_replay.clockText();
    // The time of day goes first when the row is narrow.
    if (!clock.isEmpty() && width() >= 560)
        text += QStringLiteral("  ") + clock;
    m_text->setText(text);
    setToolTip(m_replay.path() +
               (clock.isEmpty()
                    ? QString()
                    : QStringLiteral("\n") +
                          m_replay.sampleTime().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss"))));
}

void ReplayBar::listMarkers() {
    m_markerMenu->clear();
    // Each marker by its time in the drive and its note; the one shown now is checked.
    for (const OscMarker& m : m_replay.markers()) {
        if (m.sample >= m_replay.sampleCount())
            continue; // past the end of the recording: nothing to go to
        const QString time =
            OSC_TimeText(m.sample * qint64(std::max(0, m_replay.periodMs())) / 1000);
        QAction* a =
            m_markerMenu->addAction(m.note.isEmpty() ? time : time + QStringLiteral("  ") + m.note);
        a->setCheckable(true);
        a->setChecked(m.sample == m_replay.position());
        const qint64 sample = m.sample;
        connect(a, &QAction::triggered, this, [this, sample] { m_replay.seek(sample); });
    }
}

void ReplayBar::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    showPosition();
}

bool ReplayBar::keysFree() const {
    return m_replay.isOpen() && columnHasKeys(m_program, m_places);
}

bool ReplayBar::columnHasKeys(Program& program, const DisplayPlaces& places) {
    if (program.messages().visible() || program.editorOpen())
        return false;
    // Only where nothing else takes keys: the window itself and its column of header, pages,
    // strip and band. The forms are windows of their own; the file dialog lies over the column.
    QWidget* column = places.tabs ? places.tabs->parentWidget() : nullptr;
    QWidget* window = column ? column->window() : nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return window && QApplication::activeWindow() == window;
    // A text entry in the band (a marker's note) takes the keys typed into it.
    if (qobject_cast<QLineEdit*>(focus))
        return false;
    return focus == window || (column && (focus == column || column->isAncestorOf(focus)));
}

bool ReplayBar::key(int k) {
    switch (k) {
    case Qt::Key_Space:
        m_replay.togglePlay();
        return true;
    case Qt::Key_Left:
        m_replay.step(-1);
        return true;
    case Qt::Key_Right:
        m_replay.step(1);
        return true;
    case Qt::Key_Home:
        m_replay.toStart();
        return true;
    case Qt::Key_End:
        m_replay.toEnd();
        return true;
    case Qt::Key_BracketLeft:
        m_replay.slower();
        return true;
    case Qt::Key_BracketRight:
        m_replay.faster();
        return true;
    case Qt::Key_N:
        m_replay.toMarker(true);
        return true;
    case Qt::Key_P:
        m_replay.toMarker(false);
        return true;
    default:
        return false;
    }
}

bool ReplayBar::eventFilter(QObject* watched, QEvent* e) {
    // The first the program hears of a key is at the widget with the keyboard: taken there, it
    // goes nowhere else.
    if (e->type() == QEvent::KeyPress && m_replay.isOpen()) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift and AltGr make "[" and "]" on many keyboards; Ctrl and Alt keys are others'.
        const auto held =
            k->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::GroupSwitchModifier);
        if (held == Qt::NoModifier && keysFree() && key(k->key()))
            return true;
    }
    return QFrame::eventFilter(watched, e);
}

} // namespace vodash
