#include "display/ui/dashboard.h"

#include "display/marker_dropper.h"
#include "display/ui/marker_band.h"
#include "display/ui/rc_strip_widget.h"
#include "display/ui/replay_bar.h"
#include "settings/contrast.h"
#include "settings/ui/style.h"
#include "shell/program.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vodash {

namespace {

// How far a press must travel sideways to turn the page.
constexpr int kSwipeDistance = 80;

} // namespace

Dashboard::Dashboard(Program& program, DisplayPlaces places, QBoxLayout* body)
    : m_program(program), m_places([&] {
          places.rcStripWidth = [this] { return stripWidth(); };
          return places;
      }()),
      m_pages(program, m_places), m_lamps(program.scheduler(), program.Device),
      m_band(
          program.scheduler(), program.lang(),
          [&program] {
              return StatusBand::Colours{program.color(Msg_Warning), program.color(Msg_Action),
                                         program.color(Msg_Complite),
                                         program.settings().sts().FNT_Color};
          },
          [&program] { return program.editorOpen(); }) {
    m_tabTimer = program.scheduler().createTimer(
        [this] {
            m_tabTimer->stop();
            RC_FreeSplitter();
        },
        true);

    // The status band: below everything else. Its row is kept whether or not it has something
    // to say, so it never takes room from the pages (no box is hidden behind it and nothing
    // jumps when it comes and goes); an empty band is an empty row.
    m_bandBox = new QFrame;
    m_bandBox->setObjectName(QStringLiteral("IND_Box"));
    auto* bandLayout = new QHBoxLayout(m_bandBox);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    m_bandText = new QLabel(m_bandBox);
    m_bandText->setObjectName(QStringLiteral("IND_Text"));
    m_bandText->setAlignment(Qt::AlignCenter);
    m_bandText->setWordWrap(true);
    m_bandText->setProperty("vodashOwnFont", true);
    m_bandText->setAttribute(Qt::WA_TransparentForMouseEvents); // a click is the band's
    bandLayout->addWidget(m_bandText, 1); // the marker part takes only what it needs
    // A replay takes the band's row for its bar while it is open.
    m_replayBar = new ReplayBar(program, m_pages.model().replay(), m_places, m_bandText, m_bandBox);
    bandLayout->addWidget(m_replayBar);
    // Markers: what was dropped, the note entry and the Marker button, at the row's right.
    OscilloscopeModel& recordingOsc = m_pages.model().oscilloscopes();
    m_markers = std::make_unique<MarkerDropper>(recordingOsc);
    connect(&recordingOsc, &OscilloscopeModel::recordingChanged, m_markers.get(),
            &MarkerDropper::recordingChanged);
    m_markerBand = new MarkerBand(program, *m_markers, recordingOsc, m_pages.model().replay(),
                                  m_places, m_bandBox);
    bandLayout->addWidget(m_markerBand);
    m_bandBox->setFixedHeight(kBandHeight);
    if (body)
        body->addWidget(m_bandBox);
    connect(&m_band, &StatusBand::changed, this, &Dashboard::showBand);
    // Boxes built after the switch unit would lie above it: it stays on top, always usable.
    connect(&m_pages, &DisplayPages::layoutChanged, this, [this] {
        if (m_strip)
            m_strip->raise();
        if (m_splitter)
            m_splitter->raise();
    });

    m_provision = program.Roles.layout.provide(*this);
    DisplayModel& model = m_pages.model();
    OscilloscopeModel& oscilloscopes = model.oscilloscopes();
    m_oscProvision = program.Roles.oscilloscope.provide(oscilloscopes);
    connect(&oscilloscopes, &OscilloscopeModel::saveQuestion, this, [this] {
        m_program.MSG_Show(true, MsgKind::OscilloscopeSave, QStringLiteral("MSG_OSC_Save"),
                           m_program.color(Msg_Warning));
    });
    connect(&oscilloscopes, &OscilloscopeModel::openWanted, this, [this] {
        m_program.use(m_program.Roles.forms,
                      [](FormsRole& f) { f.DLG_Open(DialogMode::LoadOscilloscope); });
    });
    connect(&oscilloscopes, &OscilloscopeModel::nothingRecorded, this, [this] {
        m_program.MSG_Show(true, MsgKind::Notice, QStringLiteral("MSG_OSC_Nothing_Recorded"),
                           m_program.color(Msg_Complite));
    });
    connect(&oscilloscopes, &OscilloscopeModel::problem, this,
            [this](const QString& why) { oscError(QStringLiteral("MSG_Cannot_Save_File"), why); });
    connect(&oscilloscopes, &OscilloscopeModel::notSaved, this, [this](const QString& why) {
        // Nothing is lost: the recording stays in memory and the question comes again, with
        // the reason, so the user can mend the folder and try once more (or drop it).
        m_program.MSG_Show(false, MsgKind::OscilloscopeSave,
                           m_program.lang().Lang_Text(QStringLiteral("MSG_Cannot_Save_File")) +
                               QLatin1Char('\n') + why + QLatin1Char('\n') +
                               m_program.lang().Lang_Text(QStringLiteral("MSG_OSC_Save")),
                           m_program.color(Msg_Error));
    });
    connect(&oscilloscopes, &OscilloscopeModel::saved, this, [this](const QString& file) {
        m_program.MSG_Show(false, MsgKind::Notice,
                           m_program.lang().Lang_Text(QStringLiteral("MSG_OSC_Saved")) +
                               QLatin1Char(' ') + file,
                           m_program.color(Msg_Complite));
    });
    connect(&oscilloscopes, &OscilloscopeModel::saveSettled, this, [this] {
        // Kept (or nothing to keep) while the program was closing: it closes now.
        if (!m_program.flags().Program_Running)
            m_program.Event_Add(Stage::ProgramCloses, 100);
    });
    connect(&oscilloscopes, &OscilloscopeModel::loadProblem, this, &Dashboard::oscError);
    connect(&program.settings(), &SettingsStore::changed, this, &Dashboard::settingsChanged);
    // A replayed sample lights the switch unit as a live answer does; a replay that ends leaves
    // it to the link (the idle chase while there is none).
    Replay& replay = model.replay();
    connect(&replay, &Replay::decoded, this,
            [this] { m_lamps.RC_Recorded(m_pages.model().replay().onGas()); });
    connect(&replay, &Replay::closed, this, [this] {
        if (!m_program.flags().Link_Active)
            RC_Idle();
    });
    connect(&program, &Program::textsChanged, this, [this] {
        m_pages.model().refresher().SetCaptions();
        m_pages.model().refresher().GLS_Captions();
        m_pages.model().refresher().FCC_Captions();
        m_pages.FitFonts();
        m_band.Lang_Changed();
    });

    m_places.bottom->installEventFilter(this);
    qApp->installEventFilter(this);
}

Dashboard::~Dashboard() {
    qApp->removeEventFilter(this);
    m_places.bottom->removeEventFilter(this);
    delete m_splitter;
    delete m_strip;
    delete m_replayBar;  // it drives the replay, which goes with the pages
    delete m_markerBand; // and this the markers, before the dropper goes
    m_program.setStripBuilt({}, false);
}

void Dashboard::Layout_Startup() {
    m_pages.model().layouts().Layout_Startup();
}

void Dashboard::Align_Rescale() {
    m_pages.model().fitter().Align_Rescale();
}

void Dashboard::Align_Refit() {
    m_pages.model().fitter().Align_Refit();
}

void Dashboard::Align_FitBoth() {
    m_pages.model().fitter().Align_FitBoth();
}

void Dashboard::ClearLayoutFile() {
    m_pages.model().layouts().ClearLayoutFile();
}

void Dashboard::ResetToDefault() {
    m_pages.model().layouts().ResetToDefault();
}

bool Dashboard::SaveLayout() {
    // Only a layout that was loaded is written back: a window closed before start-up finished
    // would otherwise leave an empty file in place of the user's layout.
    return !m_pages.model().layouts().layoutLoaded() || m_pages.model().layouts().SaveLayout();
}

double Dashboard::RC_CurrentWidth() const {
    return double(stripWidth());
}

void Dashboard::RC_Idle() {
    if (m_strip)
        m_lamps.RC_Idle();
}

void Dashboard::General_Decoded(quint8 statusByte) {
    m_lamps.RC_Update();
    m_pages.model().refresher().RefreshValues();
    if (m_program.flags().Link_Active)
        m_band.IND_Status(statusByte);
}

void Dashboard::IND_Identity() {
    const Config_Record& c = m_program.Device.Config;
    m_band.IND_Identity(c.ECU_Name, c.ECU_Version, c.ECU_Date, c.CAR_Numder,
                        m_program.flags().Link_Active);
}

void Dashboard::Link_Reset() {
    m_band.IND_LinkReset(m_program.flags().Program_Running);
    // The last readings are no longer live, unless a recording shown is what they show.
    m_pages.model().refresher().setLive(m_pages.model().refresher().dataFlow());
    RC_Idle();
}

void Dashboard::Config_Changed() {
    m_pages.model().refresher().GLS_Captions();
    m_pages.model().refresher().FCC_Captions();
}

void Dashboard::FuelMix_Reset() {
    m_pages.model().refresher().FuelMix_Reset();
}

int Dashboard::stripWidth() const {
    return m_strip ? m_strip->width() : 0;
}

// ---------------------------------------------------------------------------------------------
// Remote-control strip

void Dashboard::RC_Build(int width) {
    const int w = std::max(1, width);
    const int h = stripHeight(w);
    m_places.bottom->setFixedHeight(h);
    delete m_strip;
    const QString style = m_program.settings().sts().Style;
    m_strip = new RcStripWidget(m_lamps, Style_Fill_Color(style), Style_Line_Color(style),
                                m_places.bottom);
    m_strip->setLampColours(m_program.color(RC_Petrol), m_program.color(RC_Gas),
                            m_program.color(RC_LowLevel), m_program.color(RC_Led_Off));
    m_strip->onPress = [this] {
        m_program.use(m_program.Roles.session,
                      [](SessionRole& s) { s.RC_Queue_Add(RcCommand::ModeButton); });
    };
    m_strip->resize(w, h);
    placeStrip();
    m_strip->show();
    m_strip->raise();
    m_program.setStripBuilt({}, true);
    m_lamps.RC_Lights({true, true, true, true, true, true, true});
    settleLayouts();
    m_pages.model().fitter().storeReferenceSizes();
}

void Dashboard::Colors_Changed() {
    if (m_strip)
        m_strip->setLampColours(m_program.color(RC_Petrol), m_program.color(RC_Gas),
                                m_program.color(RC_LowLevel), m_program.color(RC_Led_Off));
    m_pages.model().refresher().RefreshValues();
}

int Dashboard::stripHeight(double width) {
    // Rounded up: the limit that keeps the strip's lowest box inside must not lose the last
    // pixel to rounding (a panel ending one pixel above the boxes it holds).
    return int(std::ceil(width / 1.04 - 1e-6));
}

void Dashboard::settleLayouts() {
    // The pages' size must be final before it is taken as the size the boxes were laid out for.
    if (QWidget* column = m_places.bottom->parentWidget(); column && column->layout())
        column->layout()->activate();
}

void Dashboard::settingsChanged(SettingsGroups what) {
    if (what & SettingsGroup::Style)
        restyle(); // the readings refreshed with it
    if (what & (SettingsGroup::Font | SettingsGroup::Style))
        m_pages.FitFonts();
    if (what & SettingsGroup::Font && !(what & SettingsGroup::Style))
        showBand(); // the band's text is written in the program font's family
    if (what & SettingsGroup::Colors)
        Colors_Changed(); // the readings refreshed with it
    else if (what & SettingsGroup::Font && !(what & SettingsGroup::Style))
        m_pages.model().refresher().RefreshValues();
}

void Dashboard::restyle() {
    const QString style = m_program.settings().sts().Style;
    if (m_strip)
        m_strip->setColours(Style_Fill_Color(style), Style_Line_Color(style));
    m_pages.model().refresher().restyle();
    showBand();
}

void Dashboard::placeStrip() {
    if (!m_strip)
        return;
    const int h = m_places.bottom->height();
    m_strip->setGeometry(m_places.bottom->width() - m_strip->width(), 0, m_strip->width(), h);
    if (m_splitter)
        m_splitter->setGeometry(m_strip->x() - 10, 0, 10, h);
}

void Dashboard::Panel_BottomMouseDown() {
    if (!m_pages.model().layouts().layoutLoaded() || m_program.editorOpen() || m_splitter ||
        !m_strip)
        return;
    m_splitter = new RcSplitter(m_places.bottom);
    m_stripExtents = m_pages.model().fitter().stripExtents();
    m_splitter->onDown = [this] { m_lamps.setResizing(true); };
    m_splitter->onMove = [this](bool narrower) {
        m_tabTimer->stop();
        applyStripWidth(splitWidth(narrower));
    };
    m_splitter->onUp = [this](bool narrower) {
        const double w = splitWidth(narrower);
        m_lamps.setResizing(false);
        RC_Build(int(w));
        m_program.Event_Add(Stage::FreeSplitter, 100);
    };
    placeStrip();
    m_splitter->show();
    m_tabTimer->start(5000);
}

double Dashboard::splitWidth(bool narrower) const {
    const double w = stripWidth() + (narrower ? -1 : 1);
    return RC_LimitWidth(w, m_places.bottom->width(), m_stripExtents.x(), m_stripExtents.y());
}

void Dashboard::applyStripWidth(double w) {
    if (!m_strip)
        return;
    m_places.bottom->setFixedHeight(stripHeight(w));
    m_strip->resize(int(w), m_strip->height());
    settleLayouts();
    placeStrip();
    m_pages.model().fitter().storeReferenceSizes();
}

void Dashboard::RC_FreeSplitter() {
    if (!m_splitter || m_splitter->dragging())
        return;
    m_splitter->hide();
    m_splitter->deleteLater();
    m_splitter = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Status band

void Dashboard::setAlarmNotice(const QString& text, Argb colour) {
    if (text == m_alarmNotice && colour == m_alarmColour)
        return;
    m_alarmNotice = text;
    m_alarmColour = colour;
    showBand();
}

void Dashboard::showBand() {
    // An alarm waiting for the driver goes before what the controller reports; the reports go
    // on taking turns underneath and come back when it is acknowledged.
    const bool alarm = !m_alarmNotice.isEmpty();
    const QString text = alarm              ? m_alarmNotice
                         : m_band.visible() ? bandText(m_band.text())
                                            : QString();
    if (text.isEmpty()) {
        m_bandText->clear();
        return;
    }
    QFont f = m_bandFont.font(m_program.settings().sts());
    // One size for a line that fills the band, a smaller one for two lines: a text wider than
    // the band (the identity line with the vehicle's file name) wraps between its words, never
    // inside a bracketed part, and the size does not jump from one text to the next.
    const int width = m_bandBox->width() > 1 ? m_bandBox->width() : m_places.tabs->width();
    f.setPointSize(bandFontSize(f, 1));
    const bool oneLine = QFontMetrics(f).horizontalAdvance(text) <= width - 8;
    if (!oneLine)
        f.setPointSize(bandFontSize(f, 2));
    m_bandText->setText(text);
    const QString sheet =
        QStringLiteral("QLabel { color: %1; background: transparent; font-family: \"%2\"; "
                       "font-size: %3pt; }")
            .arg(cssColor(readableOn(alarm ? m_alarmColour : m_band.color(),
                                     Style_Background(m_program.settings().sts().Style))),
                 f.family())
            .arg(f.pointSize());
    // The same sheet set again would still polish the label anew.
    if (m_bandText->styleSheet() != sheet)
        m_bandText->setStyleSheet(sheet);
}

QString Dashboard::bandText(const QString& text) {
    // Blanks inside brackets are kept from breaking: "[SIM 001]" stays one token.
    QString out = text;
    int depth = 0;
    for (QChar& c : out) {
        if (c == u'[')
            ++depth;
        else if (c == u']')
            depth = std::max(0, depth - 1);
        else if (c == u' ' && depth > 0)
            c = QChar(0x00A0);
    }
    return out;
}

int Dashboard::bandFontSize(QFont f, int lines) {
    // The largest size whose lines fit the band's height, found once per font.
    f.setPointSize(6);
    const QString font = f.key();
    if (font != m_bandSizesFor) {
        m_bandSizesFor = font;
        m_bandSizes = {};
    }
    int& known = m_bandSizes[size_t(std::clamp(lines, 1, 2) - 1)];
    if (known > 0)
        return known;
    const int room = (kBandHeight - 4) / lines;
    int size = 6;
    for (int s = 6; s <= 72; ++s) {
        f.setPointSize(s);
        if (QFontMetrics(f).height() > room)
            break;
        size = s;
    }
    known = size;
    return size;
}

// ---------------------------------------------------------------------------------------------
// Events: the strip's splitter and the page swipes

void Dashboard::swipe(bool left) {
    if (dragMode)
        return; // swallowed while a box is being moved
    QTabWidget* tabs = m_places.tabs;
    const int count = tabs->count();
    if (count == 0)
        return;
    m_tabTimer->stop();
    const int index = tabs->currentIndex();
    const int next = left ? std::min(index + 1, count - 1) : std::max(index - 1, 0);
    tabs->setCurrentIndex(next);
    tabs->tabBar()->show();
    m_tabTimer->start(5000);
    m_program.settings().edit()->Page_Index = tabs->currentIndex();
}

bool Dashboard::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_places.bottom) {
        if (e->type() == QEvent::Resize) {
            placeStrip();
        } else if (e->type() == QEvent::MouseButtonPress) {
            // Only a press on the strip itself opens the splitter; a press on one of its boxes
            // reaches the strip too, unasked for.
            const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
            if (!m_places.bottom->childAt(at))
                Panel_BottomMouseDown();
        }
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress && watched == m_bandBox &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        emit bandClicked();
        return false;
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* me = static_cast<QMouseEvent*>(e);
        // Only presses on a page (its boxes included) start a swipe; the tab bar does not.
        if (w && me->button() == Qt::LeftButton && !m_pressed) {
            // Dragging through a recording or along its scroll bar is no swipe.
            if (const auto* element = dynamic_cast<const GenElement*>(w);
                element && !m_pages.model().swipesOver(element->item().ref()))
                break;
            for (QScrollArea* s : m_places.scroll)
                if (s && (s == w || s->isAncestorOf(w))) {
                    m_pressed = true;
                    m_pressAt = me->globalPosition().toPoint();
                    break;
                }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed)
            break;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            break;
        m_pressed = false;
        const QPoint d = me->globalPosition().toPoint() - m_pressAt;
        if (std::abs(d.x()) >= kSwipeDistance && std::abs(d.x()) > 2 * std::abs(d.y()))
            swipe(d.x() < 0);
        break;
    }
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The oscilloscopes

void Dashboard::OSC_KeepOnClose() {
    DisplayModel& model = m_pages.model();
    if (!model.oscilloscopes().OSC_Unsaved())
        return;
    // Nobody answered the save question: the recording is kept rather than lost, and the
    // terminal that ended the program is told where it is.
    QString why;
    if (model.oscilloscopes().saveRecording(&why))
        std::fprintf(stderr, "vodash: the oscilloscope recording is kept in %s\n",
                     qPrintable(model.oscilloscopes().OSC_File_Name()));
    else
        std::fprintf(stderr, "vodash: the oscilloscope recording could not be written: %s\n",
                     qPrintable(why));
}

bool Dashboard::replay(const QString& path) {
    QString why;
    if (m_pages.model().replay().replay(path, &why))
        return true;
    m_program.MSG_Show(false, MsgKind::Error, why, m_program.color(Msg_Error));
    return false;
}

void Dashboard::oscError(const QString& key, const QString& why) {
    m_program.MSG_Show(false, MsgKind::Error,
                       m_program.lang().Lang_Text(key) +
                           (why.isEmpty() ? QString() : QStringLiteral("\n") + why),
                       m_program.color(Msg_Error));
}

} // namespace vodash
