// Recording on the oscilloscope boxes of the default layout, driven through their buttons: the
// windows fill, the diagram draws the traces, and the save question keeps or drops the file.

#include "app/main_window.h"
#include "display/osc_pointer.h"
#include "display/ui/dashboard.h"
#include "editing/ui/layout_editor.h"
#include "fakes/test_flags.h"
#include "layouts/file_dialog_model.h"
#include "layouts/ui/layout_forms.h"
#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_header.h"
#include "oscilloscope/osc_scales.h"
#include "oscilloscope/ui/osc_form.h"
#include "shell/ui/message_overlay.h"
#include "shell/ui/selection_form.h"
#include "shell/ui/settings_menu.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "installed_window.h"
#include "list_clicks.h"

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct OscFixture : test::InstalledWindow {
    DisplayModel& model() { return window->dashboard()->pages().model(); }
    std::vector<GenButton*> buttons(ElementType type) {
        std::vector<GenButton*> out;
        for (GenButton* b : window->dashboard()->pages().GEN_Buttons)
            if (b && b->type == int(type))
                out.push_back(b);
        return out;
    }
    void click(QAbstractButton* b) {
        ASSERT_NE(b, nullptr);
        b->click(); // as the user's click: clicked and toggled follow
        QCoreApplication::processEvents();
    }
    // One general-data answer while recording: the lifecycle's follow-up.
    void answer(int k) {
        for (int c = 1; c <= 22; ++c)
            program->Device.Channels[c].Value = c * 10 + k;
        program->Device.Channels[23].Value = 123456;
        program->use(program->Roles.oscilloscope, [](OscilloscopeRole& o) { o.OSC_Sample(); });
    }
    QStringList recordings() {
        return QDir(program->paths().oscilloscopeFolder).entryList({"*.osc"}, QDir::Files);
    }
    // A recording of n answers, 100 ms apart, kept.
    void keepRecording(int n) {
        const auto starts = buttons(ElementType::OscStart);
        click(starts[0]);
        for (int k = 0; k < n; ++k) {
            answer(k);
            wall.addMSecs(100);
            advance(100);
        }
        click(starts[0]);
        click(window->messageOverlay()->button(0));
        advance(300);
    }
    // The last recording shown through Load and the file dialog on the first oscilloscope
    // (closed there first when it is shown).
    int loadLastRecording() {
        GenButton* load = buttons(ElementType::OscLoad).front();
        if (load->isDown())
            click(load);
        click(load);
        FileDialogModel& dialog = window->layoutForms()->dialog();
        dialog.setName(recordings().last().chopped(4));
        dialog.OnClick_DLG_Btn(FileDialogModel::BtnLoad);
        advance(300);
        return int(load->props.readInt(Prop::Counter));
    }
    void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
        QCoreApplication::processEvents();
    }
    void press(QWidget* w, QPointF at) { mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void release(QWidget* w, QPointF at) { mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void drag(QWidget* w, QPointF at) { mouse(w, QEvent::MouseMove, at, Qt::LeftButton); }
    void hover(QWidget* w, QPointF at) {
        QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    const OscDiagramScene& scene(const OSC_Record& osc) {
        const ElementItem& diagram = *model().registry(Registry::Images)[size_t(osc.Osc)];
        return std::get<OscDiagramScene>(diagram.scene);
    }
};

} // namespace

TEST_F(OscFixture, ARecordingKeptIsOnDiskAsItWasLiveAndOneDroppedIsGone) {
    start();
    const auto starts = buttons(ElementType::OscStart);
    ASSERT_EQ(starts.size(), 2u); // the default layout's two oscilloscopes
    click(starts[0]);
    EXPECT_TRUE(program->oscRecording());
    for (GenButton* b : starts) {
        EXPECT_TRUE(b->isChecked()); // every oscilloscope records
        EXPECT_EQ(b->text(), "Stop");
    }
    for (int k = 0; k < 150; ++k)
        answer(k);
    // The diagrams draw the channels they show, the latest samples across.
    const OSC_Record& osc = model().oscilloscopes().records()[0];
    EXPECT_EQ(osc.window.samples(24), osc.Exp);
    const ElementItem& diagram = *model().registry(Registry::Images)[size_t(osc.Osc)];
    const auto* scene = std::get_if<OscDiagramScene>(&diagram.scene);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->traces.empty());

    click(starts[1]); // stopped from the other one
    EXPECT_FALSE(program->oscRecording());
    MessageOverlay* m = window->messageOverlay();
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->label()->text(), "Save oscilloscope data to file");
    EXPECT_FALSE(starts[0]->isEnabled()); // until the question is answered
    click(m->button(0));                  // Yes
    advance(300);
    EXPECT_TRUE(starts[0]->isEnabled());
    ASSERT_EQ(recordings().size(), 1);
    OscFile file = OscFile::open(program->paths().oscilloscopeFolder + '/' + recordings().front());
    ASSERT_EQ(file.sampleCount(), 150);
    const auto window149 = file.readWindow(149, 1);
    ASSERT_EQ(window149.count(), 1);
    EXPECT_EQ(window149.at(0, 0), 10 + 149); // channel 1 of the last answer
    EXPECT_EQ(window149.at(0, 22), 1234);    // operating time in hundreds
    // The recording kept is shown on every oscilloscope at once.
    const auto loads = buttons(ElementType::OscLoad);
    for (size_t k = 0; k < loads.size(); ++k) {
        EXPECT_TRUE(loads[k]->isDown());
        EXPECT_EQ(starts[k]->text(), "Yardstick");
        EXPECT_EQ(model().oscilloscopes().records()[k].Name, file.path());
    }

    // A second recording, not kept, once the first is closed on both.
    for (GenButton* load : loads)
        click(load);
    click(starts[0]);
    for (int k = 0; k < 120; ++k)
        answer(k);
    click(starts[0]);
    click(window->messageOverlay()->button(1)); // No
    advance(300);
    EXPECT_EQ(recordings().size(), 1);
}

TEST_F(OscFixture, ExpandAndShrinkZoomWithinFiveAndAHundred) {
    start();
    const auto expand = buttons(ElementType::OscExpand);
    const auto shrink = buttons(ElementType::OscSqueeze);
    ASSERT_FALSE(expand.empty());
    ASSERT_FALSE(shrink.empty());
    const int i = int(expand[0]->props.readInt(Prop::Counter));
    const int before = model().oscilloscopes().records()[size_t(i)].Exp;
    click(shrink[0]);
    EXPECT_EQ(model().oscilloscopes().records()[size_t(i)].Exp, std::min(100, before + 5));
    for (int k = 0; k < 30; ++k)
        click(expand[0]);
    EXPECT_EQ(model().oscilloscopes().records()[size_t(i)].Exp, 5);
}

// Close while recording, or after Stop while the save question is still open: the question is
// asked (again), nothing closes before the answer, and the answer is carried out.
TEST_F(OscFixture, ClosingWhileRecordingAsksAndEitherAnswerCloses) {
    for (const bool stoppedFirst : {false, true})
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "stopped first " << stoppedFirst << ", keep " << keep);
            start();
            const qsizetype before = recordings().size();
            click(buttons(ElementType::OscStart).front());
            for (int k = 0; k < 130; ++k)
                answer(k);
            if (stoppedFirst)
                click(buttons(ElementType::OscStart).front());
            window->Button_CloseClick();
            advance(2000);
            MessageOverlay* m = window->messageOverlay();
            ASSERT_TRUE(m->isVisible());
            EXPECT_EQ(m->label()->text(), "Save oscilloscope data to file");
            EXPECT_TRUE(window->isVisible()); // nothing closes before the answer
            click(m->button(keep ? 0 : 1));
            advance(2000);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(recordings().size(), before + (keep ? 1 : 0));
            if (keep) {
                const QString name = recordings().last();
                EXPECT_EQ(
                    OscFile::open(program->paths().oscilloscopeFolder + '/' + name).sampleCount(),
                    130);
            }
            window.reset();
            program.reset();
        }
}

// Stop asks about a recording only when it holds something; a short one's period is its own
// time, however long the question waited.
TEST_F(OscFixture, StopOffersARecordingWithSamplesAndStoresItsOwnPeriod) {
    start();
    const auto starts = buttons(ElementType::OscStart);
    MessageOverlay* m = window->messageOverlay();
    // No answer came while recording (the line was quiet).
    click(starts[0]);
    advance(5000);
    click(starts[0]);
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(m->label()->text(),
              "No oscilloscope data came while recording: there is nothing to save.");
    for (GenButton* b : starts) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
        EXPECT_EQ(b->text(), "Start");
    }
    EXPECT_TRUE(recordings().isEmpty());

    // 20 answers 260 ms apart, then the question waits 20 s.
    click(starts[0]);
    for (int k = 0; k < 20; ++k) {
        wall.addMSecs(260);
        advance(260);
        answer(k);
    }
    click(starts[0]);
    ASSERT_EQ(m->label()->text(), "Save oscilloscope data to file");
    wall.addMSecs(20000);
    advance(20000);
    click(m->button(0));
    advance(300);
    ASSERT_EQ(recordings().size(), 1);
    const OscFile file =
        OscFile::open(program->paths().oscilloscopeFolder + '/' + recordings().front());
    EXPECT_EQ(file.sampleCount(), 20);
    EXPECT_EQ(file.OSC_Period(), 260);
    EXPECT_EQ(model().oscilloscopes().records()[0].timeText, OSC_TimeText(20 * 260 / 1000));
}

TEST_F(OscFixture, ARecordingLongerThanADayShowsItsWholeTime) {
    start();
    // 90,000 samples 999 ms apart (nearly 25 hours), on disk as a recording leaves them.
    constexpr qint64 samples = 90000;
    QByteArray bytes =
        encodeOscHeader(makeOscHeader(samples * 999, samples, wall.now(), program->Device.Config));
    bytes.append(QByteArray(samples * 24 * 2, '\0'));
    QDir().mkpath(program->paths().oscilloscopeFolder);
    QFile f(program->paths().oscilloscopeFolder + "/long.osc");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    const int i = loadLastRecording();
    const OSC_Record& osc = model().oscilloscopes().records()[size_t(i)];
    ASSERT_TRUE(osc.file);
    // Scrolled to its end, the time at the window's right edge counts the hours on.
    GenTrack* track = window->dashboard()->pages().GEN_TrackBars[size_t(osc.Track)];
    track->setValue(track->maximum());
    EXPECT_EQ(scene(osc).timeText, "24:58:30");
}

// The Oscilloscope folder is moved away during a recording (a plain file stands in its place)
// until the failure is said: nothing recorded is lost. A Yes while it is still away says the
// data is not saved and asks again; once it is back, Yes keeps the whole recording.
TEST_F(OscFixture, ARecordingWhoseFolderWentAwayIsKeptWholeOnceItIsBack) {
    start();
    const auto starts = buttons(ElementType::OscStart);
    const QString folder = program->paths().oscilloscopeFolder;
    const QString away = dir.path() + "/moved away";
    MessageOverlay* m = window->messageOverlay();
    click(starts[0]);
    for (int k = 0; k < 150; ++k)
        answer(k);
    ASSERT_TRUE(QDir().rename(folder, away));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    for (int k = 150; k < 290; ++k)
        answer(k);
    ASSERT_TRUE(m->isVisible());
    EXPECT_TRUE(m->label()->text().startsWith("Cannot save file !"))
        << m->label()->text().toStdString();

    click(starts[0]);    // Stop
    click(m->button(0)); // Yes, while the folder is still away
    advance(300);
    ASSERT_TRUE(m->isVisible());
    EXPECT_TRUE(m->label()->text().startsWith("Cannot save file !"));
    EXPECT_TRUE(m->label()->text().endsWith("Save oscilloscope data to file"));
    EXPECT_FALSE(m->label()->text().contains("is saved in"));
    EXPECT_FALSE(starts[0]->isEnabled()); // the recording still waits for its answer

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(away, folder));
    click(m->button(0)); // Yes again
    advance(300);
    ASSERT_EQ(recordings().size(), 1);
    const QString path = folder + '/' + recordings().front();
    EXPECT_EQ(m->label()->text(), "The oscilloscope data is saved in " + path);
    OscFile file = OscFile::open(path);
    EXPECT_TRUE(file.problems().empty());
    ASSERT_EQ(file.sampleCount(), 290);
    const OscWindow all = file.readWindow(0, 290);
    for (int k = 0; k < 290; ++k)
        ASSERT_EQ(all.at(k, 0), 10 + k) << k;
    EXPECT_TRUE(starts[0]->isEnabled());
}

// An oscilloscope showing a recording when another starts recording, whose file is then closed:
// its Start says Stop and stops the recording at the first click.
TEST_F(OscFixture, AFileClosedDuringARecordingLeavesAStartThatStops) {
    start();
    keepRecording(120); // shown on both oscilloscopes
    const auto starts = buttons(ElementType::OscStart);
    const auto loads = buttons(ElementType::OscLoad);
    click(loads[0]);
    click(starts[0]);
    ASSERT_TRUE(program->oscRecording());
    EXPECT_EQ(starts[1]->text(), "Yardstick");
    click(loads[1]); // its file closes while recording goes on
    EXPECT_EQ(starts[1]->text(), "Stop");
    EXPECT_TRUE(starts[1]->isChecked());
    EXPECT_TRUE(starts[1]->isEnabled());
    for (int k = 0; k < 10; ++k)
        answer(k);
    EXPECT_EQ(model().oscilloscopes().records()[1].window.samples(24), 10); // it records too
    click(starts[1]);
    EXPECT_FALSE(program->oscRecording());
    EXPECT_EQ(window->messageOverlay()->label()->text(), "Save oscilloscope data to file");
    for (GenButton* b : starts)
        EXPECT_EQ(b->text(), "Start");
}

TEST_F(OscFixture, ARecordingIsLoadedScrolledZoomedAndClosedAgain) {
    start();
    const auto starts = buttons(ElementType::OscStart);
    click(starts[0]);
    for (int k = 0; k < 300; ++k)
        answer(k);
    click(starts[0]);
    click(window->messageOverlay()->button(0)); // kept
    advance(300);
    ASSERT_EQ(recordings().size(), 1);

    // The kept recording is shown; Load closes it, and Load again opens the file dialog,
    // which lists the recordings.
    const auto loads = buttons(ElementType::OscLoad);
    ASSERT_FALSE(loads.empty());
    click(loads[0]);
    EXPECT_FALSE(loads[0]->isDown());
    click(loads[0]);
    FileDialogModel& dialog = window->layoutForms()->dialog();
    ASSERT_TRUE(dialog.isOpen());
    EXPECT_EQ(dialog.extension(), ".osc");
    const int entry = int(dialog.entries().indexOf(recordings().front()));
    ASSERT_GE(entry, 0);
    dialog.OnClick_DLG_List(entry); // the name goes into the box
    dialog.OnClick_DLG_Btn(FileDialogModel::BtnLoad);
    advance(300);
    EXPECT_FALSE(dialog.isOpen());

    const int i = int(loads[0]->props.readInt(Prop::Counter));
    const OSC_Record& osc = model().oscilloscopes().records()[size_t(i)];
    ASSERT_TRUE(osc.file);
    EXPECT_TRUE(loads[0]->isDown()); // held down while the file is shown
    EXPECT_TRUE(program->oscBusy());
    EXPECT_EQ(starts[size_t(i)]->text(), "Yardstick");
    EXPECT_EQ(osc.window.samples(24), osc.Exp);
    EXPECT_EQ(osc.window.value(0, 0, 24), 10 + 0); // the first answer's channel 1
    // The scroll bar goes through the file; its end is the last full window.
    GenTrack* track = window->dashboard()->pages().GEN_TrackBars[size_t(osc.Track)];
    ASSERT_FALSE(track->isHidden()); // (its page need not be the one shown)
    EXPECT_EQ(track->maximum(), 300 - osc.Exp);
    track->setValue(track->maximum());
    EXPECT_EQ(osc.first, 300 - osc.Exp);
    EXPECT_EQ(osc.window.value(osc.Exp - 1, 0, 24), 10 + 299);
    // Zooming in reads the file again at the new width.
    click(buttons(ElementType::OscExpand)[size_t(i)]);
    EXPECT_EQ(osc.window.samples(24), osc.Exp);
    EXPECT_EQ(track->maximum(), 300 - osc.Exp);

    // A recording started on the other oscilloscope leaves the one showing the file alone.
    const size_t other = i == 0 ? 1 : 0;
    click(loads[other]); // it showed the recording kept, too
    ASSERT_FALSE(model().oscilloscopes().records()[other].file);
    click(starts[other]);
    EXPECT_TRUE(program->oscRecording());
    EXPECT_EQ(starts[size_t(i)]->text(), "Yardstick");
    EXPECT_TRUE(starts[size_t(i)]->isEnabled());
    click(starts[other]);
    click(window->messageOverlay()->button(1)); // not kept
    advance(300);
    EXPECT_TRUE(osc.file);

    click(loads[0]); // closes the file
    EXPECT_FALSE(osc.file);
    EXPECT_FALSE(loads[0]->isDown());
    EXPECT_EQ(starts[size_t(i)]->text(), "Start");
    EXPECT_TRUE(track->isHidden());
}

// Ended from outside (SIGTERM) while recording, or while the save question after Stop is open,
// and nobody answers: every sample is kept under the recording's name, and stderr says where.
TEST_F(OscFixture, TerminatedWhileRecordingKeepsEverySampleRecorded) {
    for (const bool stoppedFirst : {false, true}) {
        SCOPED_TRACE(stoppedFirst);
        start();
        const QString folder = program->paths().oscilloscopeFolder;
        for (const QString& old : recordings())
            QFile::remove(folder + '/' + old);
        click(buttons(ElementType::OscStart).front());
        for (int k = 0; k < 130; ++k)
            answer(k);
        if (stoppedFirst)
            click(buttons(ElementType::OscStart).front());
        testing::internal::CaptureStderr();
        window->requestClose(); // SIGTERM: the question is shown, and nobody answers
        advance(3000);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(window->isVisible());
        ASSERT_EQ(recordings().size(), 1);
        const QString path = folder + '/' + recordings().front();
        EXPECT_EQ(OscFile::open(path).sampleCount(), 130);
        EXPECT_NE(said.find("vodash: the oscilloscope recording is kept in " + path.toStdString()),
                  std::string::npos)
            << said;
        window.reset();
        program.reset();
    }
}

TEST_F(OscFixture, DamagedRecordingsAreSaidAndShowWhatCanBeRead) {
    start();
    const QString folder = program->paths().oscilloscopeFolder;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + '/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("short.osc", QByteArray(30, 'x'));
    // A file of something else: no period where a recording states it.
    write("junk.osc", "abc" + QByteArray(45, '0') + QByteArray(2 * 48 + 10, '\x01'));
    // A recording cut short: two whole samples and part of a third.
    write("cut.osc", "100" + QByteArray(45, ' ') + QByteArray(2 * 48 + 10, '\x01'));
    const auto loads = buttons(ElementType::OscLoad);
    const int i = int(loads[0]->props.readInt(Prop::Counter));
    struct Case {
        const char* file;
        bool shown;
        const char* says;
    };
    for (const Case c : {Case{"short.osc", false, "The file is not an oscilloscope recording."},
                         Case{"junk.osc", false, "The file is not an oscilloscope recording."},
                         Case{"cut.osc", true, ""}}) {
        SCOPED_TRACE(c.file);
        click(loads[0]);
        FileDialogModel& dialog = window->layoutForms()->dialog();
        dialog.setName(QString::fromLatin1(c.file).chopped(4));
        dialog.OnClick_DLG_Btn(FileDialogModel::BtnLoad);
        advance(300);
        MessageOverlay* m = window->messageOverlay();
        ASSERT_TRUE(m->isVisible());
        EXPECT_TRUE(m->label()->text().startsWith(c.shown
                                                      ? "The oscilloscope file is damaged"
                                                      : "The oscilloscope file could not be read"));
        EXPECT_TRUE(m->label()->text().contains(c.says));
        const OSC_Record& osc = model().oscilloscopes().records()[size_t(i)];
        EXPECT_EQ(bool(osc.file), c.shown);
        if (c.shown) {
            EXPECT_EQ(osc.window.samples(24), 2);
        }
        click(m->button(0));
        if (c.shown)
            click(loads[0]); // closed again
    }
}

// An old 8-channel recording whose companion maps two positions to one channel (codes 3 and 14
// both stand for channel 2): each position is drawn as a trace of that channel.
TEST_F(OscFixture, AnOldRecordingDrawsEveryPositionOfAChannel) {
    start();
    const QString folder = program->paths().oscilloscopeFolder;
    {
        QFile cp(folder + "/old.cp");
        ASSERT_TRUE(cp.open(QIODevice::WriteOnly));
        cp.write("[Tag]\r\n1=3\r\n2=14\r\n3=1\r\n4=1\r\n5=1\r\n6=1\r\n7=1\r\n8=1\r\n");
        QFile data(folder + "/old.osc");
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        for (qint16 k = 0; k < 10; ++k)
            for (const qint16 v : {qint16(100 + k), qint16(500 + k), qint16(0), qint16(0),
                                   qint16(0), qint16(0), qint16(0), qint16(0)}) {
                const char bytes[2] = {char(v & 0xff), char(v >> 8)};
                data.write(bytes, 2);
            }
    }
    GenButton* load = buttons(ElementType::OscLoad).front();
    click(load);
    FileDialogModel& dialog = window->layoutForms()->dialog();
    dialog.setName("old");
    dialog.OnClick_DLG_Btn(FileDialogModel::BtnLoad);
    advance(300);
    const OSC_Record& osc =
        model().oscilloscopes().records()[size_t(load->props.readInt(Prop::Counter))];
    ASSERT_TRUE(osc.file);
    ASSERT_TRUE(osc.View[2]);
    std::vector<qint16> firsts;
    for (const OscTrace& t : scene(osc).traces)
        if (t.channel == 2) {
            ASSERT_EQ(t.values.size(), 10u);
            firsts.push_back(t.values.front());
        }
    EXPECT_EQ(firsts, (std::vector<qint16>{100, 500}));
}

// What the oscilloscope's fixed pictures look like on screen: the scale pointer is a ruler of
// ten divisions in its colour, and the grid's dotted lines are 2 pixels thick as every line.
TEST_F(OscFixture, TheScalePointerIsDrawnAndTheGridIsTwoPixelsThick) {
    start();
    const auto images = window->dashboard()->pages().GEN_Images;
    const auto of = [&](ElementType type) {
        for (GenImage* img : images)
            if (img && img->type == int(type))
                return img;
        return static_cast<GenImage*>(nullptr);
    };
    GenImage* pointer = of(ElementType::OscLine);
    ASSERT_NE(pointer, nullptr);
    const QImage ruler = pointer->grab().toImage();
    const QRgb mark = QColor::fromRgba(pointer->color() | 0xFF000000u).rgb();
    const int w = ruler.width();
    const int h = ruler.height();
    ASSERT_GE(h, 40);
    EXPECT_EQ(ruler.pixel(w / 2, h / 3) & 0xFFFFFF, mark & 0xFFFFFF); // the middle line
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(ruler.pixel(1, i * h / 10) & 0xFFFFFF, mark & 0xFFFFFF) << i;
    EXPECT_EQ(ruler.pixel(1, 1) & 0xFFFFFF, mark & 0xFFFFFF);
    EXPECT_EQ(ruler.pixel(1, h - 1) & 0xFFFFFF, mark & 0xFFFFFF);

    program->settings().edit()->OSC_Grid = true;
    click(buttons(ElementType::OscStart).front());
    answer(0);
    answer(1);
    GenImage* diagram = of(ElementType::OscDiagram);
    ASSERT_NE(diagram, nullptr);
    const QImage grid = diagram->grab().toImage();
    const QRgb dots =
        QColor::fromRgba(program->settings().colors().OSC_Scale_Colors[0] | 0xFF000000u).rgb();
    const int y = grid.height() / 10;
    int thick = 0;
    for (int row = y - 2; row <= y + 1; ++row) {
        bool dotted = false;
        for (int x = 0; x < 12; ++x)
            dotted = dotted || (grid.pixel(x, row) & 0xFFFFFF) == (dots & 0xFFFFFF);
        thick += dotted;
    }
    EXPECT_EQ(thick, 2);
}

TEST_F(OscFixture, PointerToolsReadARecordingBack) {
    start();
    keepRecording(300);
    const int i = loadLastRecording();
    const OSC_Record& osc = model().oscilloscopes().records()[size_t(i)];
    ASSERT_TRUE(osc.file);
    EXPECT_EQ(osc.file->OSC_Period(), 100);
    DisplayPages& pages = window->dashboard()->pages();
    GenImage* diagram = pages.GEN_Images[size_t(osc.Osc)];
    // Its page is shown, as the user would have it.
    QTabWidget* tabs = window->dashboard()->places().tabs;
    tabs->setCurrentIndex(model().box(osc.Box)->page() - 1);
    const double px = diagram->width() / double(osc.Exp);
    const double H = diagram->height();
    // The time label: the right edge of the first window is Exp samples of 100 ms in.
    EXPECT_EQ(scene(osc).timeText, OSC_TimeText(osc.Exp / 10));

    // The measurer copies column 5 into the live table, and the value boxes show it.
    press(diagram, {5.5 * px, 10});
    release(diagram, {5.5 * px, 10});
    EXPECT_EQ(osc.Meter, int(6 * px));
    EXPECT_EQ(program->Device.Channels[1].Value, 10 + 5);
    EXPECT_EQ(program->Device.Channels[23].Value, 123400); // hundreds, back in hours
    bool shown = false;
    for (GenText* t : pages.GEN_Texts)
        if (t && t->channel == 1 && t->type == int(ElementType::CurrentData))
            shown = shown || t->text() == GEN_ValueText(1, 15);
    EXPECT_TRUE(shown);

    // Dragging to the left shows later samples, one per pixel, and is no page swipe.
    const int page = tabs->currentIndex();
    press(diagram, {200, 10});
    drag(diagram, {150, 10});
    release(diagram, {100, 10});
    EXPECT_EQ(osc.first, 50);
    EXPECT_EQ(pages.GEN_TrackBars[size_t(osc.Track)]->value(), 50);
    EXPECT_EQ(tabs->currentIndex(), page);
    EXPECT_EQ(scene(osc).timeText, OSC_TimeText((50 + osc.Exp) / 10));
    // Scrolling stops at the last full window.
    press(diagram, {diagram->width() - 1.0, 10});
    drag(diagram, {0, 10});
    drag(diagram, {-1000, 10});
    release(diagram, {0, 10});
    EXPECT_EQ(osc.first, 300 - osc.Exp);
    EXPECT_EQ(osc.window.value(osc.Exp - 1, 0, 24), 10 + 299);

    // The yardstick reads the time between the last two clicks.
    GenButton* start = buttons(ElementType::OscStart)[size_t(i)];
    click(start);
    ASSERT_TRUE(start->isChecked());
    auto clickAt = [&](int column) {
        press(diagram, {(column + 0.5) * px, H / 2});
        release(diagram, {(column + 0.5) * px, H / 2});
    };
    clickAt(10);
    EXPECT_TRUE(scene(osc).lineText.isEmpty()); // one line reads nothing yet
    clickAt(30);
    EXPECT_EQ(scene(osc).lineText, "2.000 sec");
    clickAt(35);
    EXPECT_EQ(scene(osc).lineText, "0.500 sec");
    EXPECT_EQ(scene(osc).line1, int(31 * px));
    EXPECT_EQ(scene(osc).line2, int(36 * px));
    click(start); // off: the lines go
    EXPECT_EQ(scene(osc).line1, -1);
    EXPECT_TRUE(scene(osc).lineText.isEmpty());

    // The readout names the trace under the pointer.
    const OscDiagramScene& s = scene(osc);
    const auto trace = std::find_if(s.traces.begin(), s.traces.end(),
                                    [](const OscTrace& t) { return t.channel == 1; });
    ASSERT_NE(trace, s.traces.end());
    const int k = 40;
    const double y = H - H * trace->perUnit * trace->values[size_t(k)];
    hover(diagram, {(k + 1) * px, y});
    const ChannelTextContext ctx{program->lang(), false, 0};
    EXPECT_EQ(scene(osc).hoverName, GEN_ShortName(1, ctx));
    EXPECT_TRUE(scene(osc).hoverValue.endsWith(GEN_UnitText(1, ctx)));
    hover(diagram, {(k + 1) * px, 1}); // over no trace: the readout goes
    EXPECT_TRUE(scene(osc).hoverName.isEmpty());

    // With the link up the measurer stays where it is.
    const int meter = osc.Meter;
    TestFlags::of(*program).Link_Active = true;
    press(diagram, {50.5 * px, 10});
    release(diagram, {50.5 * px, 10});
    EXPECT_EQ(osc.Meter, meter);
    TestFlags::of(*program).Link_Active = false;
}

TEST_F(OscFixture, DraggingOnAScaleStepsItsRangeForEveryMove) {
    start();
    const OSC_Record& osc = model().oscilloscopes().records()[0];
    ASSERT_FALSE(osc.Img.empty());
    GenImage* scaleImage = window->dashboard()->pages().GEN_Images[size_t(osc.Img[0])];
    const int scale = osc.Num[0];
    const qint32 before = osc.Range[size_t(scale)];
    press(scaleImage, {5, 50});
    drag(scaleImage, {5, 40});
    drag(scaleImage, {5, 45}); // still above the press: up again
    release(scaleImage, {5, 45});
    const qint32 up = osc.Range[size_t(scale)];
    EXPECT_EQ(up, OSC_StepRange(scale, OSC_StepRange(scale, before, true), true));
    press(scaleImage, {5, 50});
    drag(scaleImage, {5, 60});
    release(scaleImage, {5, 60});
    EXPECT_EQ(osc.Range[size_t(scale)], OSC_StepRange(scale, up, false));
}

namespace {

QString rowLabel(SideForm* form, int row, const char* name) {
    QWidget* w = form->list()->itemWidget(form->list()->item(row));
    auto* l = w ? w->findChild<QLabel*>(QString::fromLatin1(name)) : nullptr;
    return l ? l->text() : QString();
}
QString rowDetail(SideForm* form, int row) {
    return rowLabel(form, row, "Detail");
}

} // namespace

TEST_F(OscFixture, TheOscilloscopeFormSwitchesToolsChannelsAndColours) {
    start();
    SettingsMenu* menu = window->settingsMenu();
    window->Button_SettingsClick();
    test::clickRow(menu->list(), SettingsMenu::RowOscilloscope);
    OscForm* form = window->oscForm();
    ASSERT_TRUE(form->isVisible());
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(form->rowCount(), 6);
    EXPECT_EQ(rowLabel(form, OscForm::RowScroll, "Caption"), "Scrolling");

    // The grid: the setting, the row and the diagrams follow.
    const bool grid = program->settings().sts().OSC_Grid;
    test::clickRow(form->list(), OscForm::RowGrid);
    EXPECT_EQ(program->settings().sts().OSC_Grid, !grid);
    EXPECT_EQ(rowDetail(form, OscForm::RowGrid), grid ? "Turned off" : "Turned on");
    EXPECT_EQ(scene(model().oscilloscopes().records()[0]).grid, !grid);

    // A trace colour through the colour list.
    test::clickRow(form->list(), OscForm::RowTraceColors);
    EXPECT_EQ(form->mode(), OscForm::ModeTraceColors);
    ASSERT_EQ(form->rowCount(), 25);
    test::clickRow(form->list(), 1);
    SelectionForm* sel = window->selectionForm();
    ASSERT_TRUE(sel->isVisible());
    EXPECT_EQ(sel->kind(), 17);
    EXPECT_EQ(sel->headerLabel()->text(), "Color - General data");
    int fuchsia = -1;
    for (int r = 0; r < sel->list()->count(); ++r)
        if (sel->list()->item(r)->text() == "Fuchsia")
            fuchsia = r;
    ASSERT_GE(fuchsia, 0);
    test::clickRow(sel->list(), fuchsia);
    EXPECT_EQ(program->settings().colors().OSC_Colors[1], 0xFFFF00FFu);
    EXPECT_EQ(rowDetail(form, 1), "Fuchsia");

    // Show on an oscilloscope: its channels, a click draws one more.
    form->close();
    GenButton* show = buttons(ElementType::OscShow).front();
    click(show);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->mode(), OscForm::ModeChannels);
    ASSERT_EQ(form->rowCount(), 24);
    const int i = int(show->props.readInt(Prop::Counter));
    const bool shown = model().oscilloscopes().records()[size_t(i)].View[3];
    test::clickRow(form->list(), 2);
    EXPECT_EQ(model().oscilloscopes().records()[size_t(i)].View[3], !shown);
    EXPECT_TRUE(rowDetail(form, 2).endsWith(shown ? "Turned off" : "Turned on"));
    form->close();
    EXPECT_EQ(form->mode(), OscForm::ModeMenu);

    // Create: the element editor for a new oscilloscope box.
    window->Button_SettingsClick();
    test::clickRow(menu->list(), SettingsMenu::RowOscilloscope);
    test::clickRow(form->list(), OscForm::RowCreate);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(window->editor()->Editor_IsOpen());
    EXPECT_TRUE(window->editor()->elementMode());
}

TEST_F(OscFixture, TheRecordingShownIsWrittenAsCsvWholeOrItsWindow) {
    start();
    keepRecording(300); // shown on every oscilloscope once kept
    const int i = int(buttons(ElementType::OscShow).front()->props.readInt(Prop::Counter));
    const OSC_Record& osc = model().oscilloscopes().records()[size_t(i)];
    ASSERT_TRUE(osc.file);
    click(buttons(ElementType::OscShow).front());
    OscForm* form = window->oscForm();
    ASSERT_EQ(form->rowCount(), 24 + 2);
    EXPECT_EQ(rowLabel(form, 24, "Caption"), "CSV file - the whole recording");
    const QString stem = osc.file->path().chopped(4);
    auto lines = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    test::clickRow(form->list(), 24);
    const QStringList whole = lines(stem + ".csv");
    ASSERT_EQ(whole.size(), 301);
    EXPECT_TRUE(whole[1].startsWith("0.000,10,"))
        << whole[1].toStdString(); // channel 1 of answer 0
    // The user sees where it went: said by a label that the form does not cover.
    const QString said = "The CSV file is saved in " + stem + ".csv";
    bool seen = false;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QLabel* l : top->findChildren<QLabel*>())
            if (top->isVisible() && l->isVisible() && l->text() == said)
                seen = seen || form->isAncestorOf(l) ||
                       !QRect(l->mapToGlobal(QPoint(0, 0)), l->size())
                            .intersects(form->frameGeometry());
    EXPECT_TRUE(seen) << said.toStdString();
    test::clickRow(form->list(), 25);
    const QStringList shown =
        lines(stem + QString(" %1-%2.csv").arg(osc.first + 1).arg(osc.first + osc.Exp));
    EXPECT_EQ(shown.size(), osc.Exp + 1);
    form->close();
}
