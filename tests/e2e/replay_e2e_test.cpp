// A recording of the simulator's answers, made and kept in the real window over a
// pseudo-terminal, then played back with the link down from the file dialog's Replay button:
// at a paused position the boxes and the switch unit show exactly the sample the measurer
// shows there, the keys drive it, and the controller coming back ends it, saying so.
#include "data/channels.h"
#include "display/osc_pointer.h"
#include "display/ui/dashboard.h"
#include "display/ui/rc_strip_widget.h"
#include "display/ui/replay_bar.h"
#include "layouts/file_dialog_model.h"
#include "layouts/ui/file_dialog_overlay.h"
#include "layouts/ui/layout_forms.h"
#include "live_window.h"
#include "oscilloscope/osc_file.h"
#include "shell/ui/message_overlay.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <iostream>

using namespace vodash;
using test::runFor;
using test::runUntil;

TEST(ReplayE2E, APausedReplayShowsTheMeasurersSampleAndTheLinkComingBackEndsIt) {
    test::LiveWindow harness;
    ASSERT_TRUE(harness.startSimulator({"--full-speed"}));
    harness.makeProgram([](STS_Record& s) { s.OSC_Meter = true; });
    Program& program = *harness.program;
    MainWindow& window = *harness.window;
    LinkLifecycle& link = *harness.link;
    window.show();
    DisplayPages& pages = window.dashboard()->pages();
    DisplayModel& model = pages.model();
    auto buttons = [&](ElementType type) {
        std::vector<GenButton*> out;
        for (GenButton* b : pages.GEN_Buttons)
            if (b && b->type == int(type))
                out.push_back(b);
        return out;
    };
    ASSERT_TRUE(runUntil(
        [&] { return program.flags().Link_Active && !buttons(ElementType::OscStart).empty(); },
        15000));

    // A recording of 150 answers, kept.
    buttons(ElementType::OscStart).front()->click();
    ASSERT_TRUE(program.oscRecording());
    const quint64 from = link.generalAnswers();
    ASSERT_TRUE(runUntil([&] { return link.generalAnswers() >= from + 150; }, 60000));
    buttons(ElementType::OscStart).front()->click();
    MessageOverlay* m = window.messageOverlay();
    ASSERT_TRUE(runUntil([&] { return m->isVisible(); }, 2000));
    m->button(0)->click(); // Yes
    ASSERT_TRUE(runUntil([&] { return model.oscilloscopes().OSC_FileShown(); }, 5000));
    const QString recording = model.oscilloscopes().records().front().Name;
    OscFile file = OscFile::open(recording);
    const qint64 samples = file.sampleCount();
    ASSERT_GE(samples, 150);

    // The line goes; the recording is opened again on the first oscilloscope, for replay.
    harness.stopSimulator();
    ASSERT_TRUE(runUntil([&] { return !program.flags().Link_Active; }, 10000));
    // The messages of the lost line end by themselves (the retries follow them).
    ASSERT_TRUE(runUntil([&] { return !program.messages().visible(); }, 15000));
    GenButton* load = buttons(ElementType::OscLoad).front();
    load->click(); // closes the recording shown
    load->click(); // the file dialog
    FileDialogModel& dialog = window.layoutForms()->dialog();
    FileDialogOverlay* overlay = window.layoutForms()->dialogOverlay();
    ASSERT_TRUE(runUntil([&] { return overlay->isVisible(); }, 2000));
    ASSERT_TRUE(overlay->replayButton()->isVisible()); // no link: a replay is offered
    const int entry = int(dialog.entries().indexOf(QFileInfo(recording).fileName()));
    ASSERT_GE(entry, 0);
    dialog.OnClick_DLG_List(entry);
    overlay->replayButton()->click();
    Replay& replay = model.replay();
    ASSERT_TRUE(replay.isOpen());
    ReplayBar* bar = window.dashboard()->replayBar();
    ASSERT_TRUE(runUntil([&] { return bar->isVisible() && !overlay->isVisible(); }, 2000));
    EXPECT_FALSE(window.dashboard()->bandLabel()->isVisible()); // the bar has the band's row
    EXPECT_TRUE(replay.playing());
    ASSERT_TRUE(runUntil([&] { return replay.position() >= 3; }, 5000));

    // Keys as the user presses them: Space pauses, Right steps on, Home goes to the start.
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(replay.playing());
    const qint64 paused = replay.position();
    for (int k = 0; k < 5; ++k)
        QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(replay.position(), paused + 5);
    QTest::keyClick(&window, Qt::Key_BracketRight);
    EXPECT_EQ(bar->speedButton()->text(), QString("2") + QChar(0x00D7));
    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(replay.position(), 0);

    // Dragged on the slider to a sample in the middle of the recording, paused.
    const qint64 k = samples / 2 + 3;
    bar->slider()->setSliderPosition(int(k)); // as a drag moves it
    ASSERT_EQ(replay.position(), k);
    const OSC_Record& osc = model.oscilloscopes().records().front();
    ASSERT_EQ(osc.first + osc.meterColumn, k); // the measurer is on the sample
    const OscWindow sample = file.readWindow(k, 1);
    ASSERT_EQ(sample.count(), 1);
    // Exactly the recorded sample, as the measurer's column holds it, in the live table and in
    // every value box.
    for (int c = 1; c <= 24; ++c) {
        const qint32 recorded = sample.at(0, c - 1);
        const qint32 value = c >= 23 ? recorded * 100 : recorded;
        ASSERT_EQ(osc.window.value(osc.meterColumn, c - 1, 24), recorded) << "channel " << c;
        ASSERT_EQ(program.Device.Channels[c].Value, value) << "channel " << c;
        if (c == 15)
            continue; // the level's text follows its sensor's state
        for (GenText* t : pages.GEN_Texts) {
            if (t && t->channel == c && t->type == int(ElementType::CurrentData)) {
                EXPECT_EQ(t->text(), GEN_ValueText(c, value)) << "channel " << c;
            }
        }
    }
    for (const auto& e : model.registry(Registry::Texts)) {
        if (e && isType(e->type, ElementType::CurrentData)) {
            EXPECT_FALSE(e->muted) << "a reading of the replay is drawn live";
        }
    }
    // The switch unit: the diesel lamp, or the gas level, as the sample was taken.
    const LampPattern lamps = window.dashboard()->lamps().lamps();
    EXPECT_EQ(lamps[0], program.Device.Channels[16].Value == 100);
    // The bar says where in the drive and when.
    EXPECT_TRUE(bar->positionLabel()->text().startsWith(OSC_TimeText(k * file.OSC_Period() / 1000) +
                                                        " / "));

    // The measurer pressed on another column of the diagram: the replay goes there.
    QWidget* diagram = pages.elementWidget({int(ElementType::OscDiagram), osc.Osc});
    ASSERT_TRUE(diagram);
    const double px = diagram->width() / double(osc.Exp);
    const qint64 first = osc.first;
    const QPointF at(2.5 * px, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, diagram->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(diagram, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, diagram->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(diagram, &release);
    EXPECT_EQ(replay.position(), first + 2);
    EXPECT_EQ(program.Device.Channels[1].Value, osc.window.value(2, 0, 24));

    // Played on, the controller comes back: live data wins, the replay ends and says why.
    QStringList said;
    QObject::connect(&program.messages(), &MessageModel::shown,
                     [&] { said << program.messages().text(); });
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(replay.playing());
    ASSERT_TRUE(harness.startSimulator({"--full-speed"}));
    ASSERT_TRUE(runUntil([&] { return !replay.isOpen(); }, 20000));
    EXPECT_TRUE(program.flags().Link_Active);
    EXPECT_TRUE(said.contains(program.lang().Lang_Text("MSG_Replay_Stopped")))
        << said.join('|').toStdString();
    ASSERT_TRUE(runUntil([&] { return !bar->isVisible(); }, 2000));
    // While the link is up the file dialog offers no replay.
    program.messages().MSG_Close();
    dialog.DLG_Open(DialogMode::LoadOscilloscope);
    EXPECT_FALSE(overlay->replayButton()->isVisible());
    dialog.DLG_Close();
}
