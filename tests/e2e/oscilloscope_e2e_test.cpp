// A recording made in the real window against the simulator over a pseudo-terminal, kept, and
// read back from disk byte for byte: the samples are the values that were live, the header
// states the period the answers came at, and the recording is shown on the oscilloscopes.
#include "app/main_window.h"
#include "app/message_overlay.h"
#include "display/osc_pointer.h"
#include "display/ui/dashboard.h"
#include "gui_support.h"
#include "session/lifecycle.h"
#include "shell/program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iostream>

using namespace vodash;

namespace {

bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

TEST(OscilloscopeE2E, ARecordingKeptHoldsTheLiveValuesAndItsPeriod) {
    guiApp();
    QTemporaryDir dir;
    const QString port = dir.path() + "/ecu";
    QProcess sim;
    // A vehicle number that would leave the folder if it were taken as it is.
    sim.start(VODASH_SIM_EXE, {"--link", port, "--full-speed", "--car", "../x:y*"});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));

    QtScheduler scheduler;
    SystemClock clock;
    Program program(scheduler, clock, Paths_Init(dir.path() + "/opt/V/P/vodash", dir.path()));
    program.Settings_Default(QRect(0, 0, 1280, 800));
    program.STS.CON_Type = false;
    program.STS.CON_Port = port;
    program.STS.CON_Auto = true;
    LinkLifecycle link(program, nullptr);
    MainWindow window(program, QRect(0, 0, 1280, 800));
    window.attachLink(link);
    window.show();
    DisplayPages& pages = window.dashboard()->pages();
    auto starts = [&] {
        std::vector<GenButton*> out;
        for (GenButton* b : pages.GEN_Buttons)
            if (b && b->type == int(ElementType::OscStart))
                out.push_back(b);
        return out;
    };
    ASSERT_TRUE(runUntil([&] { return program.Flags.Link_Active && !starts().empty(); }, 15000));

    // Every answer decoded while recording: the values as they were live.
    std::vector<std::array<qint16, 24>> live;
    QElapsedTimer elapsed;
    QObject::connect(&link, &LinkLifecycle::generalDecoded, [&] {
        if (!program.oscRecording())
            return;
        if (live.empty())
            elapsed.start();
        std::array<qint16, 24> s{};
        for (int c = 1; c <= 24; ++c) {
            const qint32 v = program.Device.Channels[c].Value;
            s[size_t(c - 1)] = qint16(c >= 23 ? v / 100 : v); // hours kept in hundreds
        }
        live.push_back(s);
    });
    starts().front()->click();
    ASSERT_TRUE(program.oscRecording());
    ASSERT_TRUE(runUntil([&] { return live.size() >= 130; }, 60000)) << live.size();
    const qint64 ms = elapsed.elapsed();
    const size_t samples = live.size();
    starts().front()->click(); // Stop: the save question
    MessageOverlay* m = window.messageOverlay();
    ASSERT_TRUE(runUntil([&] { return m->isVisible(); }, 2000));
    EXPECT_EQ(live.size(), samples); // nothing recorded after Stop
    m->button(0)->click();           // Yes

    const QString folder = program.paths().oscilloscopeFolder;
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

    // The recording is shown on the oscilloscopes: its first window, the time label at its
    // right edge.
    DisplayModel& model = pages.model();
    ASSERT_TRUE(runUntil([&] { return model.OSC_FileShown(); }, 2000));
    for (const OSC_Record& osc : model.OSC_Records) {
        ASSERT_TRUE(osc.file);
        EXPECT_EQ(osc.window.value(0, 0, 24), live[0][0]);
        EXPECT_EQ(osc.timeText, OSC_TimeText(qint64(osc.Exp) * osc.file->OSC_Period() / 1000));
    }

    // The line goes: the boxes keep showing the recording's values as flowing data.
    sim.kill();
    sim.waitForFinished(3000);
    ASSERT_TRUE(runUntil([&] { return !program.Flags.Link_Active; }, 10000));
    runUntil([] { return false; }, 300);
    int muted = 0;
    for (const auto& e : model.registry(Registry::Texts))
        muted += e && e->muted;
    EXPECT_EQ(muted, 0);
}
