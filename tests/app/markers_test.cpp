// Markers as the user drops them in the main window: M or the band's Marker button while the
// oscilloscope records, a note typed after it (Enter keeps it, Esc none), the markers kept beside
// the recording only when it is kept, drawn on every diagram that shows it, reached with N and P
// on the diagrams and in a replay, and listed in the CSV.

#include "app/main_window.h"
#include "data/channels.h"
#include "display/marker_dropper.h"
#include "display/osc_pointer.h"
#include "display/ui/dashboard.h"
#include "display/ui/marker_band.h"
#include "display/ui/replay_bar.h"
#include "oscilloscope/osc_csv.h"
#include "oscilloscope/osc_file_name.h"
#include "oscilloscope/osc_markers.h"
#include "recording/recorder.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/settings_menu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "installed_window.h"
#include "settings/contrast.h"
#include "settings/ini_file.h"
#include "text_contrast.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct MarkerWindow : test::InstalledWindow {
    Dashboard& dash() { return *window->dashboard(); }
    DisplayModel& model() { return dash().pages().model(); }
    MarkerBand& band() { return *dash().markerBand(); }
    std::vector<GenButton*> buttons(ElementType type) {
        std::vector<GenButton*> out;
        for (GenButton* b : dash().pages().GEN_Buttons)
            if (b && b->type == int(type))
                out.push_back(b);
        return out;
    }
    void click(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        b->click();
        QCoreApplication::processEvents();
    }
    void answer(int k) {
        for (int c = 1; c <= 22; ++c)
            program->Device.Channels[c].Value = c * 10 + k;
        program->use(program->Roles.oscilloscope, [](OscilloscopeRole& o) { o.OSC_Sample(); });
        wall.addMSecs(100);
        advance(100);
    }
    void answers(int from, int to) {
        for (int k = from; k < to; ++k)
            answer(k);
    }
    void focusWindow() {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    void key(QWidget* to, Qt::Key k) {
        QTest::keyClick(to, k);
        QCoreApplication::processEvents();
    }
    QStringList recordings() {
        return QDir(program->paths().oscilloscopeFolder).entryList({"*.osc"}, QDir::Files);
    }
    QString recordingPath() {
        return program->paths().oscilloscopeFolder + '/' + recordings().last();
    }
    const OscDiagramScene& scene(const OSC_Record& osc) {
        const ElementItem& diagram = *model().registry(Registry::Images)[size_t(osc.Osc)];
        return std::get<OscDiagramScene>(diagram.scene);
    }
    double px(const OSC_Record& osc) {
        const ElementItem& diagram = *model().registry(Registry::Images)[size_t(osc.Osc)];
        return double(diagram.geometry.width()) / osc.Exp;
    }
    // The page of the first oscilloscope shown, as the user would have it.
    void showOscPage() {
        const OSC_Record& osc = model().oscilloscopes().records()[0];
        dash().places().tabs->setCurrentIndex(model().box(osc.Box)->page() - 1);
        QCoreApplication::processEvents();
    }
    void shot(const char* name) {
        if (qEnvironmentVariableIsSet("VODASH_SCREENSHOT_DIR"))
            window->grab().save(qEnvironmentVariable("VODASH_SCREENSHOT_DIR") + '/' + name);
    }
};

} // namespace

TEST_F(MarkerWindow, MarkersDroppedWhileRecordingAreKeptWithItDrawnAndReachedWithNAndP) {
    start();
    showOscPage();
    focusWindow();
    // Nothing records: M says so and drops nothing; the button is not there.
    EXPECT_FALSE(band().button()->isVisible());
    key(window.get(), Qt::Key_M);
    EXPECT_EQ(band().said()->text(), "No marker: nothing is recording");
    EXPECT_FALSE(band().noteEntry()->isVisible());

    const auto starts = buttons(ElementType::OscStart);
    ASSERT_EQ(starts.size(), 2u);
    click(starts[0]);
    EXPECT_TRUE(band().button()->isVisible());
    answers(0, 10);

    // M drops the marker at once, at the sample taken last; the note entry follows and takes
    // the keys typed (an M in the note is a letter, not another marker).
    focusWindow();
    key(window.get(), Qt::Key_M);
    EXPECT_EQ(model().oscilloscopes().recordingMarkers().size(), 1u);
    EXPECT_EQ(model().oscilloscopes().recordingMarkers()[0].sample, 9);
    ASSERT_TRUE(band().noteEntry()->isVisible());
    EXPECT_EQ(band().said()->text(), "Marker dropped");
    // The recording goes on while the note is typed.
    answers(10, 12);
    QTest::keyClicks(band().noteEntry(), "Mind the gap");
    EXPECT_EQ(model().oscilloscopes().recordingMarkers().size(), 1u);
    shot("marker-note-entry.png");
    key(band().noteEntry(), Qt::Key_Return);
    EXPECT_FALSE(band().noteEntry()->isVisible());
    EXPECT_EQ(band().said()->text(), "Marker dropped: Mind the gap");
    EXPECT_EQ(model().oscilloscopes().recordingMarkers()[0].note, "Mind the gap");
    // The live diagram draws it where its sample is in the window of the latest samples.
    const OSC_Record& live = model().oscilloscopes().records()[0];
    ASSERT_EQ(scene(live).markers.size(), 1u);
    EXPECT_EQ(scene(live).markers[0].x, int((9 - 0 + 1) * px(live)));
    EXPECT_EQ(scene(live).markers[0].note, "Mind the gap");

    answers(12, 30);
    // The band's button drops one too; Esc leaves it without a note.
    click(band().button());
    ASSERT_TRUE(band().noteEntry()->isVisible());
    QTest::keyClicks(band().noteEntry(), "never mind");
    key(band().noteEntry(), Qt::Key_Escape);
    EXPECT_FALSE(band().noteEntry()->isVisible());
    EXPECT_EQ(band().said()->text(), "Marker dropped");
    // And the alarms' entry drops one with its note at once.
    answers(30, 41);
    EXPECT_TRUE(dash().markers().dropMarker("alarm: Engine speed high"));
    answers(41, 50);

    // Kept: the markers stand beside the recording.
    click(starts[0]);
    click(window->messageOverlay()->button(0)); // Yes
    advance(2500);                              // the "saved" message closes by itself
    const QString path = recordingPath();
    const MarkerRead read = OSC_ReadMarkers(OSC_MarkerPathFor(path));
    EXPECT_TRUE(read.problem.isEmpty());
    ASSERT_EQ(read.markers.size(), 3u);
    EXPECT_EQ(read.markers[0].sample, 9);
    EXPECT_EQ(read.markers[0].note, "Mind the gap");
    EXPECT_EQ(read.markers[1].sample, 29);
    EXPECT_EQ(read.markers[1].note, "");
    EXPECT_EQ(read.markers[2].sample, 40);
    EXPECT_EQ(read.markers[2].note, "alarm: Engine speed high");
    EXPECT_FALSE(band().button()->isVisible());

    // Every oscilloscope shows the recording kept, with its markers where the model puts them.
    for (const OSC_Record& osc : model().oscilloscopes().records()) {
        ASSERT_TRUE(osc.file);
        const auto expected =
            OSC_MarkerLines(read.markers, osc.first, osc.window.samples(24), px(osc),
                            model().registry(Registry::Images)[size_t(osc.Osc)]->geometry.width());
        ASSERT_EQ(scene(osc).markers.size(), 3u);
        EXPECT_EQ(scene(osc).markers, expected);
        EXPECT_EQ(scene(osc).markers[1].x, int((29 - osc.first + 1) * px(osc)));
    }
    shot("markers-on-diagram.png");

    // N and P take the measurer from marker to marker.
    focusWindow();
    const OSC_Record& shown = model().oscilloscopes().records()[0];
    key(window.get(), Qt::Key_N);
    EXPECT_EQ(shown.first + shown.meterColumn, 9);
    key(window.get(), Qt::Key_N);
    EXPECT_EQ(shown.first + shown.meterColumn, 29);
    EXPECT_EQ(program->Device.Channels[1].Value, 10 + 29); // the boxes show the marked sample
    key(window.get(), Qt::Key_N);
    key(window.get(), Qt::Key_N); // past the last: it stays
    EXPECT_EQ(shown.first + shown.meterColumn, 40);
    key(window.get(), Qt::Key_P);
    EXPECT_EQ(shown.first + shown.meterColumn, 29);

    // The CSV of that recording names the marked rows.
    const QString csv = dir.path() + "/markers.csv";
    const ChannelTextContext names{program->lang(), false, 0};
    ASSERT_TRUE(OSC_ExportCsv(path, csv, names).ok);
    const QStringList rows = QString::fromUtf8(bytesOf(csv)).split('\n');
    ASSERT_GT(rows.size(), 42);
    EXPECT_TRUE(rows[0].endsWith(",marker"));
    EXPECT_TRUE(rows[1 + 9].endsWith(",Mind the gap"));
    EXPECT_TRUE(rows[1 + 29].endsWith(",marker"));
    EXPECT_TRUE(rows[1 + 40].endsWith(",alarm: Engine speed high"));
    EXPECT_TRUE(rows[1 + 10].endsWith(","));

    // A recording dropped leaves no markers behind.
    for (GenButton* load : buttons(ElementType::OscLoad))
        if (load->isDown() || load->isChecked())
            click(load);
    click(starts[0]);
    answers(0, 5);
    focusWindow();
    key(window.get(), Qt::Key_M);
    key(band().noteEntry(), Qt::Key_Return);
    click(starts[0]);
    click(window->messageOverlay()->button(1)); // No
    advance(300);
    EXPECT_EQ(recordings().size(), 1);
    EXPECT_EQ(QDir(program->paths().oscilloscopeFolder).entryList({"*.mrk"}).size(), 1);
}

TEST_F(MarkerWindow, TheMarkerKeysActOnlyWhereTheReplaysKeysAct) {
    start();
    const auto starts = buttons(ElementType::OscStart);
    click(starts[0]);
    answers(0, 5);
    // A form has the keyboard: M is the form's.
    window->Button_SettingsClick();
    QCoreApplication::processEvents();
    SettingsMenu* menu = window->settingsMenu();
    ASSERT_TRUE(menu->isVisible());
    menu->activateWindow();
    QApplication::setActiveWindow(menu);
    menu->list()->setFocus();
    QCoreApplication::processEvents();
    key(menu->list(), Qt::Key_M);
    EXPECT_TRUE(model().oscilloscopes().recordingMarkers().empty());
    menu->close();
    // A question on the window has them too.
    focusWindow();
    program->MSG_Show(true, MsgKind::FitScreen, QStringLiteral("MSG_Fit_Screen"), 0xFF00FF00);
    QCoreApplication::processEvents();
    key(window.get(), Qt::Key_M);
    EXPECT_TRUE(model().oscilloscopes().recordingMarkers().empty());
    program->messages().MSG_Close();
    QCoreApplication::processEvents();
    focusWindow();
    key(window.get(), Qt::Key_M);
    EXPECT_EQ(model().oscilloscopes().recordingMarkers().size(), 1u);
    // The recording stopping while a note is typed keeps what was typed.
    QTest::keyClicks(band().noteEntry(), "half");
    click(starts[0]);
    EXPECT_FALSE(band().noteEntry()->isVisible());
    EXPECT_EQ(model().oscilloscopes().recordingMarkers()[0].note, "half");
    click(window->messageOverlay()->button(0));
    advance(2500);
    const MarkerRead read = OSC_ReadMarkers(OSC_MarkerPathFor(recordingPath()));
    ASSERT_EQ(read.markers.size(), 1u);
    EXPECT_EQ(read.markers[0].note, "half");
}

TEST_F(MarkerWindow, AReplayListsItsMarkersAndJumpsToThem) {
    start();
    showOscPage();
    const auto starts = buttons(ElementType::OscStart);
    click(starts[0]);
    answers(0, 200);
    EXPECT_TRUE(dash().markers().dropMarker("first"));
    answers(200, 260);
    EXPECT_TRUE(dash().markers().dropMarker("second"));
    answers(260, 300);
    click(starts[0]);
    click(window->messageOverlay()->button(0));
    advance(2500);
    const QString path = recordingPath();

    ASSERT_TRUE(dash().replay(path));
    ReplayBar* bar = dash().replayBar();
    ASSERT_EQ(model().replay().markers().size(), 2u);
    EXPECT_TRUE(bar->nextMarkerButton()->isVisible());
    EXPECT_TRUE(bar->previousMarkerButton()->isVisible());
    model().replay().pause();
    focusWindow();
    key(window.get(), Qt::Key_N);
    EXPECT_EQ(model().replay().position(), 199);
    key(window.get(), Qt::Key_N);
    EXPECT_EQ(model().replay().position(), 259);
    // The oscilloscope showing that recording follows: its measurer is on the marker.
    const OSC_Record& osc = model().oscilloscopes().records()[0];
    EXPECT_EQ(osc.first + osc.meterColumn, 259);
    key(window.get(), Qt::Key_P);
    EXPECT_EQ(model().replay().position(), 199);
    click(bar->nextMarkerButton());
    EXPECT_EQ(model().replay().position(), 259);
    click(bar->previousMarkerButton());
    EXPECT_EQ(model().replay().position(), 199);
    // The list names each marker by its time in the drive (100 ms a sample) and its note;
    // choosing one goes there.
    QMenu* list = bar->markerMenu();
    EXPECT_TRUE(bar->markerListButton()->isVisible());
    ASSERT_EQ(list->actions().size(), 2);
    EXPECT_EQ(list->actions()[0]->text(), "00:00:19  first");
    EXPECT_EQ(list->actions()[1]->text(), "00:00:25  second");
    list->actions()[1]->trigger();
    EXPECT_EQ(model().replay().position(), 259);
    shot("replay-markers.png");
    model().replay().close();

    // A recording without markers shows no marker buttons.
    QFile::remove(OSC_MarkerPathFor(path));
    ASSERT_TRUE(dash().replay(path));
    EXPECT_FALSE(bar->nextMarkerButton()->isVisible());
    model().replay().close();
}

TEST_F(MarkerWindow, ADamagedMarkerFileShowsWhatIsReadableAndIsLeftAsItIs) {
    start();
    const auto starts = buttons(ElementType::OscStart);
    click(starts[0]);
    answers(0, 50);
    click(starts[0]);
    click(window->messageOverlay()->button(0));
    advance(2500);
    const QString path = recordingPath();
    // One good marker, one without a number, one note for a marker that is not there, and a
    // last line cut off.
    const QByteArray damaged = "[Marker_1]\nSample=12\nTime=2027-01-03T10:00:00\nNote=good\n"
                               "[Marker_2]\nSample=twelve\nNote=bad\n"
                               "[Note_1]\nNote=no marker named\n"
                               "[Marker_3]\nSam";
    {
        QFile f(OSC_MarkerPathFor(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    // Shown again on the oscilloscope and replayed: the good marker, nothing else.
    for (GenButton* load : buttons(ElementType::OscLoad))
        if (load->isChecked())
            click(load);
    model().oscilloscopes().setCurrent(0);
    model().oscilloscopes().OSC_LoadFile(path);
    const OSC_Record& osc = model().oscilloscopes().records()[0];
    ASSERT_EQ(osc.markers.size(), 1u);
    EXPECT_EQ(osc.markers[0].sample, 12);
    EXPECT_EQ(scene(osc).markers.size(), 1u);
    ASSERT_TRUE(dash().replay(path));
    EXPECT_EQ(model().replay().markers().size(), 1u);
    model().replay().close();
    EXPECT_EQ(bytesOf(OSC_MarkerPathFor(path)), damaged);
}

TEST_F(MarkerWindow, WhileTheRecorderWritesMIsItsMarkerBesideTheDataFile) {
    start();
    program->settings().edit()->LOG_Active = true;
    program->settings().edit()->LOG_Frequency = 1;
    program->Device.Config.CAR_Numder = "AB123";
    Recorder& recorder = *window->recorder();
    // Answers 300 ms apart: the recorder writes one sample a second.
    auto answersFor = [&](int ms) {
        for (int t = 0; t < ms; t += 300) {
            program->Device.Channels[1].Value = t;
            recorder.LOG_Step();
            wall.addMSecs(300);
            advance(300);
        }
    };
    answersFor(3000);
    ASSERT_TRUE(recorder.running());
    EXPECT_TRUE(band().button()->isVisible());
    focusWindow();
    key(window.get(), Qt::Key_M);
    ASSERT_TRUE(band().noteEntry()->isVisible());
    answersFor(1500); // the recorder goes on meanwhile
    QTest::keyClicks(band().noteEntry(), "clutch slips");
    key(band().noteEntry(), Qt::Key_Return);
    EXPECT_EQ(band().said()->text(), "Marker dropped: clutch slips");

    const QString data = recorder.dataFile();
    const MarkerRead read = OSC_ReadMarkers(OSC_MarkerPathFor(data));
    ASSERT_EQ(read.markers.size(), 1u);
    EXPECT_EQ(read.markers[0].note, "clutch slips");
    EXPECT_EQ(read.markers[0].sample, 2) << "the sample written last when M was pressed";
    recorder.LOG_Stop();
    QCoreApplication::processEvents();
    EXPECT_FALSE(band().button()->isVisible());
}

class MarkerLooks : public MarkerWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(MarkerLooks, TheBandsMarkerPartReadsInEveryStyle) {
    const QString styles = paths().programFolder + "Styles";
    QDir().mkpath(styles);
    for (const QString& f : QDir(VODASH_STYLES_DIR).entryList({"*.style"}))
        QFile::copy(QString(VODASH_STYLES_DIR) + '/' + f, styles + '/' + f);
    QDir().mkpath(paths().userDataFolder);
    IniFile ini;
    ini.writeBool("SET", "Run_App", true);
    ini.writeString("SET", "Language", "English");
    ini.writeString("SET", "Style", GetParam());
    ASSERT_TRUE(ini.save(paths().settingsFile));
    start();
    ASSERT_EQ(program->settings().sts().Style, GetParam());
    showOscPage();
    click(buttons(ElementType::OscStart)[0]);
    answers(0, 30);
    focusWindow();
    key(window.get(), Qt::Key_M);
    key(band().noteEntry(), Qt::Key_Return);
    auto seen = [&](QWidget* w) {
        return window->grab(QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size())).toImage();
    };
    ASSERT_TRUE(band().button()->isVisible());
    EXPECT_GE(test::textContrast(seen(band().button())), kReadableContrast);
    EXPECT_GE(test::textContrast(seen(band().said())), kReadableContrast);
    if (qEnvironmentVariableIsSet("VODASH_SCREENSHOT_DIR"))
        window->grab().save(qEnvironmentVariable("VODASH_SCREENSHOT_DIR") + "/markers-" +
                            GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(Styles, MarkerLooks,
                         ::testing::Values("Transparent", "Dark", "Light", "Classic"));

TEST_F(MarkerWindow, ARecordingNeverTakesTheNameOfMarkersLeftOverFromAnother) {
    start();
    // Markers of a recording whose file was removed without them, at the name the next
    // recording would take.
    const QString folder = program->paths().oscilloscopeFolder;
    QDir().mkpath(folder);
    const QString taken = OSC_FileName(folder, "Noname", wall.now());
    const QByteArray stale = "[Marker_1]\nSample=3\nNote=another drive\n";
    {
        QFile f(OSC_MarkerPathFor(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(stale);
    }
    const auto starts = buttons(ElementType::OscStart);
    click(starts[0]);
    answers(0, 10);
    click(starts[0]);
    click(window->messageOverlay()->button(0));
    advance(2500);
    ASSERT_EQ(recordings().size(), 1);
    EXPECT_NE(recordingPath(), taken);
    EXPECT_TRUE(OSC_ReadMarkers(OSC_MarkerPathFor(recordingPath())).markers.empty());
    EXPECT_EQ(bytesOf(OSC_MarkerPathFor(taken)), stale) << "the other markers are left alone";
}
