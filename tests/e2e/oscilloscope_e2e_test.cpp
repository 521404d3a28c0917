// A recording made in the real window against the simulator over a pseudo-terminal, kept, and
// read back from disk byte for byte: the samples are the values that were live (even those
// taken while its folder was away), the header states the period the answers came at, and the
// recording is shown on the oscilloscopes.
#include "data/channels.h"
#include "display/osc_pointer.h"
#include "display/ui/dashboard.h"
#include "live_window.h"
#include "shell/ui/message_overlay.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QtEndian>

#include <array>
#include <iostream>

using namespace vodash;
using test::runUntil;

TEST(OscilloscopeE2E, ARecordingKeptHoldsTheLiveValuesAndItsPeriodAfterItsFolderWasAway) {
    test::LiveWindow harness;
    // A vehicle number that would leave the folder if it were taken as it is.
    // The tank not full: a gas level taken before its answer set it would read 100.
    ASSERT_TRUE(harness.startSimulator({"--full-speed", "--car", "../x:y*", "--tank", "60"}));
    harness.makeProgram();
    Program& program = *harness.program;
    MainWindow& window = *harness.window;
    LinkLifecycle& link = *harness.link;
    window.show();
    DisplayPages& pages = window.dashboard()->pages();
    auto starts = [&] {
        std::vector<GenButton*> out;
        for (GenButton* b : pages.GEN_Buttons)
            if (b && b->type == int(ElementType::OscStart))
                out.push_back(b);
        return out;
    };
    ASSERT_TRUE(runUntil([&] { return program.flags().Link_Active && !starts().empty(); }, 15000));

    // Every answer decoded while recording: its values as the boxes show them, once everything
    // that follows the answer has run.
    std::vector<std::array<qint16, 24>> live;
    QElapsedTimer elapsed;
    QObject::connect(&link, &LinkLifecycle::generalDecoded, [&] {
        if (!program.oscRecording())
            return;
        if (live.empty())
            elapsed.start();
        live.emplace_back();
        const size_t k = live.size() - 1;
        QMetaObject::invokeMethod(
            &link,
            [&, k] {
                for (int c = 1; c <= 24; ++c) {
                    const qint32 v = program.Device.Channels[c].Value;
                    live[k][size_t(c - 1)] = qint16(c >= 23 ? v / 100 : v); // hours in hundreds
                }
            },
            Qt::QueuedConnection);
    });
    // The Oscilloscope folder is moved away (a plain file in its place) until the first block
    // cannot be written and the user is told, then put back: nothing recorded is lost.
    const QString folder = program.paths().oscilloscopeFolder;
    const QString away = harness.dir.path() + "/moved away";
    ASSERT_TRUE(QDir().rename(folder, away));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    MessageOverlay* m = window.messageOverlay();
    starts().front()->click();
    ASSERT_TRUE(program.oscRecording());
    ASSERT_TRUE(runUntil(
        [&] { return m->isVisible() && m->label()->text().startsWith("Cannot save file !"); },
        60000))
        << live.size();
    EXPECT_GT(live.size(), 100u);
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(away, folder));
    ASSERT_TRUE(runUntil([&] { return live.size() >= 130; }, 60000)) << live.size();
    const qint64 ms = elapsed.elapsed();
    const size_t samples = live.size();
    starts().front()->click(); // Stop: the save question
    ASSERT_TRUE(runUntil(
        [&] { return m->isVisible() && m->label()->text() == "Save oscilloscope data to file"; },
        2000));
    EXPECT_EQ(live.size(), samples); // nothing recorded after Stop
    m->button(0)->click();           // Yes

    QStringList files;
    ASSERT_TRUE(runUntil(
        [&] {
            files = QDir(folder).entryList({"*.osc"}, QDir::Files);
            return !files.isEmpty() &&
                   QFileInfo(folder + '/' + files.front()).size() >= 48 + qint64(samples) * 48;
        },
        5000));
    ASSERT_EQ(files.size(), 1);
    std::cout << "recording: " << files.front().toStdString() << ", " << samples << " samples in "
              << ms << " ms\n";
    // Found in the Oscilloscope folder, named without what could lead out of it.
    EXPECT_FALSE(files.front().contains("..")) << files.front().toStdString();
    EXPECT_FALSE(files.front().contains(':')) << files.front().toStdString();

    // The file itself, byte for byte.
    QFile f(folder + '/' + files.front());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 48 + qint64(samples) * 48);
    // The period field: the mean milliseconds between the first hundred answers.
    const int period = bytes.left(3).trimmed().toInt();
    const double mean = double(ms) / double(samples - 1);
    EXPECT_NEAR(period, std::max(61.0, mean), std::max(61.0, mean) * 0.5 + 5) << mean;
    for (size_t k = 0; k < samples; ++k)
        for (int c = 0; c < 24; ++c) {
            const qint16 v = qFromLittleEndian<qint16>(bytes.constData() + 48 + k * 48 + c * 2);
            ASSERT_EQ(v, live[k][size_t(c)]) << "sample " << k << " channel " << c + 1;
        }

    // Exported on the command line, without a display: the values as the boxes showed them.
    {
        QProcess exporter;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        env.insert("HOME", harness.dir.path());
        exporter.setProcessEnvironment(env);
        const QString csv = harness.dir.path() + "/drive.csv";
        exporter.start(VODASH_EXE, {"--export-csv", folder + '/' + files.front(), "--out", csv});
        ASSERT_TRUE(exporter.waitForFinished(30000));
        ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
        QFile out(csv);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QStringList rows = QString::fromUtf8(out.readAll()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(rows.size(), qsizetype(samples) + 1);
        for (size_t k = 0; k < samples; ++k) {
            const QStringList cells = rows[qsizetype(k) + 1].split(',');
            ASSERT_EQ(cells.size(), 25);
            for (int c = 1; c <= 24; ++c) {
                const qint32 raw =
                    c >= 23 ? qint32(live[k][size_t(c - 1)]) * 100 : qint32(live[k][size_t(c - 1)]);
                ASSERT_EQ(cells[c], GEN_ValueText(c, raw)) << "sample " << k << " channel " << c;
            }
        }
    }

    // The recording is shown on the oscilloscopes: its first window, the time label at its
    // right edge.
    DisplayModel& model = pages.model();
    ASSERT_TRUE(runUntil([&] { return model.oscilloscopes().OSC_FileShown(); }, 2000));
    for (const OSC_Record& osc : model.oscilloscopes().records()) {
        ASSERT_TRUE(osc.file);
        EXPECT_EQ(osc.window.value(0, 0, 24), live[0][0]);
        EXPECT_EQ(osc.timeText, OSC_TimeText(qint64(osc.Exp) * osc.file->OSC_Period() / 1000));
    }

    // The line goes: what the boxes hold is the last answer, stale, though recordings are shown.
    harness.stopSimulator();
    ASSERT_TRUE(runUntil([&] { return !program.flags().Link_Active; }, 10000));
    test::runFor(300);
    auto mutedReadings = [&] {
        int muted = 0;
        for (const auto& e : model.registry(Registry::Texts))
            muted += e && e->muted && isType(e->type, ElementType::CurrentData);
        return muted;
    };
    EXPECT_GT(mutedReadings(), 0);

    // The measurer over the first oscilloscope's recording: its column feeds the boxes, which
    // read as data flowing again.
    program.settings().edit()->OSC_Meter = true;
    const OSC_Record& fed = model.oscilloscopes().records().front();
    QWidget* diagram = nullptr;
    for (const auto& e : model.registry(Registry::Images))
        if (e && isType(e->type, ElementType::OscDiagram) && e->props.readInt(Prop::Counter) == 0)
            diagram = pages.elementWidget(e->ref());
    ASSERT_TRUE(diagram);
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 10), diagram->mapToGlobal(QPointF(3, 10)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(diagram, &move);
    ASSERT_GE(fed.meterColumn, 0);
    EXPECT_EQ(program.Device.Channels[1].Value, fed.window.value(fed.meterColumn, 0, 24));
    EXPECT_EQ(mutedReadings(), 0);

    // Closed, it feeds nothing: the values it left are muted.
    model.oscilloscopes().OSC_CloseFile(0);
    EXPECT_GT(mutedReadings(), 0);
}
