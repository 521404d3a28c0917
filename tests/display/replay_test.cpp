// A recording played back through a display model without a window, in virtual time: the
// file's period is the clock at every speed, each sample stands in the live table as the
// measurer would put it there, the oscilloscope showing the recording follows, and live data
// ends the replay.

#include "display/layout_file.h"
#include "display/osc_pointer.h"
#include "model_room.h"
#include "oscilloscope/osc_header.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

using namespace vodash;

namespace {

// The values of sample k of the recordings written here.
qint16 valueOf(int k, int channel) {
    switch (channel) {
    case 1:
        return qint16(1000 + k);
    case 15:
        return qint16(10 + (k * 7) % 90); // the gas level
    case 16:
        return qint16(k % 3 == 0 ? 100 : 40); // every third on diesel
    case 23:
        return qint16(k); // operating hours, in hundreds
    default:
        return qint16(channel * 10 + k % 5);
    }
}

QByteArray samplesOf(int count, int channels) {
    QByteArray bytes;
    for (int k = 0; k < count; ++k)
        for (int c = 1; c <= channels; ++c) {
            char v[2];
            qToLittleEndian<qint16>(valueOf(k, c), v);
            bytes.append(v, 2);
        }
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A recording as the oscilloscope or the recorder writes it: `period` is the header's field.
QString writeRecording(const QString& folder, const QString& name, const char* period, int count) {
    const QString path = folder + '/' + name;
    QByteArray header = QByteArray(period).rightJustified(3, ' ') + "2026.12.14" + "10_05" +
                        QByteArray("SIM ECU").leftJustified(16, ' ') + "2021.06.10" + "2.11";
    writeFile(path, header + samplesOf(count, 24));
    return path;
}

struct ReplayRoom : test::Model {
    QString folder;

    void SetUp() override {
        Model::SetUp();
        folder = paths.oscilloscopeFolder;
        QDir().mkpath(folder);
        settings.edit()->OSC_Meter = true;
        // An oscilloscope box (diagram, Start, Load, scroll bar) and a box on engine speed.
        Layout layout;
        LayoutBox osc;
        osc.channel = kOscilloscopeChannel;
        osc.page = 1;
        osc.set[1] = {400, 300, 10, 10};
        osc.expand = 20;
        osc.view[1] = true;
        for (int j = 1; j <= 11; ++j)
            osc.range[size_t(j)] = 1000;
        for (const auto& [type, g] : std::vector<std::pair<ElementType, Geometry>>{
                 {ElementType::OscDiagram, {200, 200, 2, 2}},
                 {ElementType::OscStart, {60, 20, 2, 210}},
                 {ElementType::OscLoad, {60, 20, 70, 210}},
                 {ElementType::OscTrack, {200, 16, 2, 240}}}) {
            LayoutElement e;
            e.type = int(type);
            e.set[1] = g;
            osc.elements.push_back(e);
        }
        LayoutBox value;
        value.channel = 1;
        value.page = 1;
        value.set[1] = {300, 100, 420, 10};
        for (ElementType type : {ElementType::CurrentData, ElementType::MaxData}) {
            LayoutElement e;
            e.type = int(type);
            e.set[1] = {280, 30, 4, type == ElementType::CurrentData ? 2 : 40};
            value.elements.push_back(e);
        }
        layout.boxes = {osc, value};
        ASSERT_TRUE(Layout_Save(paths.layoutFile, layout));
        model->layouts().LoadLayout();
        ASSERT_EQ(model->boxCount(), 2);
    }
    Replay& replay() { return model->replay(); }
    GEN_Channels& channels() { return device.Channels; }
    ElementItem& valueText() {
        const BoxItem& box = *model->boxes()[1];
        return *model->element({int(ElementType::CurrentData),
                                findElement(box.elements, int(ElementType::CurrentData))});
    }
    // The samples shown while playing for `ms`, advanced in steps of `step` ms.
    void play(qint64 ms, qint64 step = 1) {
        for (qint64 t = 0; t < ms; t += step)
            clock.advance(std::min(step, ms - t));
    }
};

} // namespace

// After T ms at speed s the sample shown is floor(s·T / period), counted on from where each
// speed change left the clock: no step loses or gains time.
TEST_F(ReplayRoom, TheFilesPeriodIsTheClockAtEverySpeed) {
    const QString path = writeRecording(folder, "drive.osc", "500", 400);
    ASSERT_TRUE(replay().replay(path));
    EXPECT_TRUE(replay().playing());
    EXPECT_EQ(replay().position(), 0);
    EXPECT_EQ(Replay::speedText(replay().speedIndex()), QString("1") + QChar(0x00D7));

    struct Leg {
        int speed; // index into kSpeedQuarters
        qint64 ms;
    };
    // 4×, 8×, 0.25×, 2×, 0.5×: each leg's file time is its speed times its length.
    const std::vector<Leg> legs{{4, 1000}, {5, 700}, {0, 3000}, {3, 1250}, {1, 4100}};
    qint64 fileMs = 0;
    for (const Leg& leg : legs) {
        replay().setSpeedIndex(leg.speed);
        play(leg.ms, 7); // odd steps: the timer's own pace decides
        fileMs += leg.ms * Replay::kSpeedQuarters[size_t(leg.speed)] / 4;
        EXPECT_EQ(replay().position(), fileMs / 500) << "after the leg at speed " << leg.speed;
    }
    // Paused, nothing moves and no timer runs.
    const int others = clock.activeTimerCount() - 1;
    replay().pause();
    EXPECT_EQ(clock.activeTimerCount(), others);
    play(60000, 1000);
    EXPECT_EQ(replay().position(), fileMs / 500);
    // Played on, the clock goes on from within the same sample.
    replay().setSpeedIndex(Replay::kNormalSpeed);
    replay().play();
    play(499);
    EXPECT_EQ(replay().position(), (fileMs + 499) / 500);
}

// The densest recording (61 ms a sample) at 8× for ten minutes of its time: the replay is where
// the clock says, within one screen frame, and reaches the last sample and stops there.
TEST_F(ReplayRoom, EightTimesTheDensestRecordingKeepsUpAndStopsAtTheEnd) {
    const int samples = 600000 / 61 + 20;
    const QString path = writeRecording(folder, "dense.osc", " 61", samples);
    ASSERT_TRUE(replay().replay(path));
    replay().setSpeedIndex(5);
    const qint64 T = 75000; // ten minutes of the file at 8×
    play(T, 3);
    EXPECT_LE(replay().position(), 8 * T / 61);
    EXPECT_GE(replay().position(), 8 * (T - Replay::kFrameMs) / 61);
    play(10000, 10);
    EXPECT_EQ(replay().position(), samples - 1);
    EXPECT_FALSE(replay().playing());
    EXPECT_EQ(channels()[1].Value, valueOf(samples - 1, 1));
}

// Paused anywhere, the live table holds that sample as the measurer puts a column there, the
// boxes show it as data flowing, and the oscilloscope showing the recording has it in its
// window under the measurer; the measurer moved on that diagram moves the replay.
TEST_F(ReplayRoom, APausedReplayIsTheMeasurerAtItsColumn) {
    const QString path = writeRecording(folder, "drive.osc", "250", 200);
    OscilloscopeModel& osc = model->oscilloscopes();
    osc.setCurrent(0);
    ASSERT_TRUE(osc.loadRecording(path, nullptr));
    ASSERT_TRUE(replay().replay(path));
    replay().pause();
    const OSC_Record& rec = osc.records()[0];
    for (const qint64 k : {qint64(0), qint64(13), qint64(150), qint64(199), qint64(57)}) {
        SCOPED_TRACE(k);
        replay().seek(k);
        EXPECT_EQ(replay().position(), k);
        // The sample stays in the window, under the measurer.
        ASSERT_GE(k, rec.first);
        ASSERT_LT(k, rec.first + rec.Exp);
        EXPECT_EQ(rec.meterColumn, k - rec.first);
        for (int c = 1; c <= 24; ++c) {
            const qint32 recorded = rec.window.value(rec.meterColumn, c - 1, 24);
            EXPECT_EQ(channels()[c].Value, c == 23 || c == 24 ? recorded * 100 : recorded)
                << "channel " << c;
        }
        EXPECT_EQ(valueText().text, GEN_ValueText(1, valueOf(int(k), 1)));
        EXPECT_FALSE(valueText().muted);
        EXPECT_EQ(replay().onGas(), valueOf(int(k), 16) != 100);
    }
    // The measurer put on column 4 of the diagram: the replay stands there.
    const ElementItem& diagram = *model->registry(Registry::Images)[size_t(rec.Osc)];
    const double px = diagram.geometry.width() / double(rec.Exp);
    ASSERT_TRUE(osc.OSC_MoveMeter(0, 4.5 * px));
    EXPECT_EQ(replay().position(), rec.first + 4);
    EXPECT_EQ(channels()[1].Value, valueOf(int(rec.first + 4), 1));
    EXPECT_FALSE(replay().playing());
    // The pointer passing over the diagram: a paused replay follows it, a playing one does not.
    osc.OSC_MouseMove(diagram.ref(), {7.5 * px, 10}, false);
    EXPECT_EQ(replay().position(), rec.first + 7);
    replay().play();
    osc.OSC_MouseMove(diagram.ref(), {2.5 * px, 10}, false);
    EXPECT_EQ(replay().position(), rec.first + 7);
    replay().pause();
    // Steps, start and end stay inside the file.
    replay().toEnd();
    replay().step(1);
    EXPECT_EQ(replay().position(), 199);
    replay().toStart();
    replay().step(-1);
    EXPECT_EQ(replay().position(), 0);
    EXPECT_EQ(rec.first, 0);
    // The time of the sample: its place in the drive and the clock it was taken at.
    replay().seek(41);
    EXPECT_EQ(replay().positionText(), "00:00:10");
    EXPECT_EQ(replay().clockText(), "10:05:10");
}

// Closed, the boxes keep the last sample, muted, as a closed recording leaves them; a link that
// comes up ends a replay (its first answer at the latest) and none starts while it is up.
TEST_F(ReplayRoom, ClosingMutesTheBoxesAndTheLinkEndsAReplay) {
    const QString path = writeRecording(folder, "drive.osc", "250", 50);
    ASSERT_TRUE(replay().replay(path));
    replay().seek(7);
    replay().close();
    EXPECT_FALSE(replay().isOpen());
    EXPECT_TRUE(valueText().muted);
    EXPECT_EQ(channels()[1].Value, valueOf(7, 1));
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Opened again, it plays from its first sample on a clock of its own.
    ASSERT_TRUE(replay().replay(path));
    EXPECT_EQ(replay().position(), 0);
    clock.advance(260);
    EXPECT_EQ(replay().position(), 1);
    replay().close();

    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        int stopped = 0;
        const auto counting =
            QObject::connect(&replay(), &Replay::stoppedForLink, [&stopped] { ++stopped; });
        ASSERT_TRUE(replay().replay(path));
        if (paused)
            replay().pause();
        flags.Link_Active = true;
        if (paused)
            model->refresher().RefreshValues(); // the first live answer
        else
            clock.advance(250); // the replay's next sample
        EXPECT_FALSE(replay().isOpen());
        EXPECT_EQ(stopped, 1);
        QObject::disconnect(counting);
        QString why;
        EXPECT_FALSE(replay().replay(path, &why));
        EXPECT_EQ(why, "No replay while the controller is connected: the live data is shown.");
        flags.Link_Active = false;
    }
}

// Every kind of recording an oscilloscope shows plays back: an oscilloscope recording, a
// recorder file (its period in seconds) and an old file, whose eight positions go to the
// channels its companion names.
TEST_F(ReplayRoom, EveryKindOfRecordingPlaysOnItsOwnClock) {
    const QString recorder = writeRecording(folder, "KA 1234 2026.12.14 10_05.osc", "  2", 10);
    const QString old = folder + "/old.osc";
    writeFile(old, samplesOf(10, 8));
    writeFile(folder + "/old.cp", "[Tag]\n1=1\n2=3\n3=2\n4=4\n5=5\n6=6\n7=7\n8=8\n");
    struct Case {
        QString path;
        int period;
        int channel; // where position 2 of a sample lands
    };
    for (const Case& c : {Case{recorder, 2000, 2}, Case{old, 250, 2}}) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(replay().replay(c.path));
        EXPECT_EQ(replay().periodMs(), c.period);
        clock.advance(3 * c.period);
        EXPECT_EQ(replay().position(), 3);
        EXPECT_EQ(channels()[c.channel].Value, valueOf(3, 2));
        EXPECT_EQ(channels()[1].Value, valueOf(3, 1));
        replay().close();
    }
    // The old file's companion: position 2 holds code 3, channel 2; position 3 code 2, channel 5.
    ASSERT_TRUE(replay().replay(old));
    EXPECT_EQ(channels()[5].Value, valueOf(0, 3));
    EXPECT_FALSE(replay().sampleTime().isValid()); // it says nothing of when it was taken
    replay().close();
    // A file with samples but no period has no clock to play on.
    const QString foreign = folder + "/foreign.osc";
    writeFile(foreign, QByteArray(48, 'x') + samplesOf(3, 24));
    EXPECT_FALSE(replay().replay(foreign));
}

TEST(ReplayStartTime, TheNameOfARecordingOrElseItsHeaderSaysWhenItStarted) {
    OSC_Header header;
    header.File_Date = "2026.12.14";
    header.File_Time = "10_07";
    const QDateTime fromHeader(QDate(2026, 12, 14), QTime(10, 7));
    const struct {
        const char* name;
        QDateTime start;
    } cases[]{
        {"/o/Noname 2026.12.14 10_05_33.osc", QDateTime(QDate(2026, 12, 14), QTime(10, 5, 33))},
        {"/o/KA 1 2026.12.14 10_05_33-2.osc", QDateTime(QDate(2026, 12, 14), QTime(10, 5, 33))},
        {"/o/KA 1 2026.12.14 10_05.osc", fromHeader}, // a recorder file: its header
        {"/o/drive.osc", fromHeader},
        {"/o/Noname 2026.13.14 10_05_33.osc", fromHeader}, // no such day
    };
    for (const auto& c : cases)
        EXPECT_EQ(Replay_StartTime(c.name, header), c.start) << c.name;
    EXPECT_FALSE(Replay_StartTime("/o/old.osc", OSC_Header{}).isValid());
}
