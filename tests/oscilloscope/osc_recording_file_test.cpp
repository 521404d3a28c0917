#include "core/clock.h"
#include "data/channels.h"
#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_recording_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace vodash;

namespace {

Config_Record identity() {
    Config_Record r;
    r.ECU_Name = QStringLiteral("VO-DUAL");
    r.ECU_Date = QStringLiteral("2020.11.02");
    r.ECU_Version = QStringLiteral("2.11");
    return r;
}

// A recognisable sample: every channel's value depends on the sample and the channel, and
// crosses the 16-bit edges that the file keeps.
GEN_Channels liveChannels(int n) {
    GEN_Channels ch;
    for (int c = 1; c <= kChannelCount; ++c)
        ch[c].Value = (n * 37 + c * 1000) * (c % 2 ? 1 : -1);
    ch[1].Value = 70000 + n;         // beyond 16 bits: its low 16 bits are stored
    ch[23].Value = 123456 + n * 100; // operating times in hundreds
    ch[24].Value = -250;
    return ch;
}

TEST(OscRecordingFile, SampleKeepsLowSixteenBitsAndOperatingTimesInHundreds) {
    const OscSample s = OSC_TakeSample(liveChannels(0));
    EXPECT_EQ(s[0], qint16(70000 - 65536));
    EXPECT_EQ(s[1], qint16(-2000));
    EXPECT_EQ(s[22], qint16(1234));
    EXPECT_EQ(s[23], qint16(-2));
}

class RecordingTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    ManualClock m_clock{QDateTime(QDate(2021, 6, 10), QTime(14, 5, 33))};
};

// What a recording writes is what a reader reads back: the header and every sample.
TEST_F(RecordingTest, RoundTripGivesBackEverySample) {
    const QString path = file(QStringLiteral("car.osc"));
    OscRecordingFile rec(path, m_clock, identity());
    std::vector<OscSample> taken;
    for (int n = 0; n < 250; ++n) {
        taken.push_back(OSC_TakeSample(liveChannels(n)));
        ASSERT_FALSE(rec.OSC_Sample(taken.back()));
        m_clock.addMSecs(180);
        if (n == 99) {
            EXPECT_FALSE(QFile::exists(path)) << "nothing is written before a block is full";
        }
    }
    // 200 samples are on disk after the second block; the rest come when the user keeps it.
    EXPECT_EQ(QFileInfo(path).size(), kOscHeaderSize + 200 * kOscSampleSize);
    ASSERT_FALSE(rec.OSC_Flush());
    EXPECT_EQ(QFileInfo(path).size(), kOscHeaderSize + 250 * kOscSampleSize);

    OscFile osc = OscFile::open(path);
    EXPECT_TRUE(osc.problems().empty());
    EXPECT_EQ(osc.OSC_Period(), 180);
    EXPECT_EQ(osc.header().File_Date, QStringLiteral("2021.06.10"));
    EXPECT_EQ(osc.header().File_Time, QStringLiteral("14_05"));
    EXPECT_EQ(osc.header().ECU_Name, QStringLiteral("VO-DUAL         "));
    EXPECT_EQ(osc.header().ECU_Date, QStringLiteral("2020.11.02"));
    EXPECT_EQ(osc.header().ECU_Version, QStringLiteral("2.11"));
    const OscWindow all = osc.readWindow(0, 250);
    ASSERT_EQ(all.count(), 250);
    for (int n = 0; n < 250; ++n)
        for (int c = 0; c < kOscChannels; ++c)
            ASSERT_EQ(all.at(n, c), taken[size_t(n)][size_t(c)]) << n << " " << c;
}

// A short recording kept by the user: its period is its own mean, not a full block's, and the
// time the save question waited is not counted.
TEST_F(RecordingTest, ShortRecordingKeptGetsItsHeaderAndItsOwnPeriod) {
    const QString path = file(QStringLiteral("short.osc"));
    OscRecordingFile rec(path, m_clock, identity());
    for (int n = 0; n < 30; ++n) {
        rec.OSC_Sample(OSC_TakeSample(liveChannels(n)));
        m_clock.addMSecs(150);
    }
    rec.OSC_Stop();
    m_clock.addMSecs(20000); // the question waits for its answer
    ASSERT_FALSE(rec.OSC_Flush());
    EXPECT_TRUE(rec.whole());
    OscFile osc = OscFile::open(path);
    EXPECT_EQ(osc.sampleCount(), 30);
    EXPECT_EQ(osc.OSC_Period(), 150);
}

TEST_F(RecordingTest, DiscardRemovesTheFileWithWhatItHeld) {
    const QString path = file(QStringLiteral("gone.osc"));
    OscRecordingFile rec(path, m_clock, identity());
    for (int n = 0; n < 150; ++n)
        rec.OSC_Sample(OSC_TakeSample(liveChannels(n)));
    ASSERT_TRUE(QFile::exists(path));
    rec.discard();
    EXPECT_FALSE(QFile::exists(path));
}

// A file of the same name from before is replaced, not appended to.
TEST_F(RecordingTest, FirstBlockMakesTheFileAnew) {
    const QString path = file(QStringLiteral("again.osc"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1000, 'x'));
    }
    OscRecordingFile rec(path, m_clock, identity());
    rec.OSC_Sample(OSC_TakeSample(liveChannels(1)));
    ASSERT_FALSE(rec.OSC_Flush());
    EXPECT_EQ(QFileInfo(path).size(), kOscHeaderSize + kOscSampleSize);
}

// The Oscilloscope folder goes away in the middle of a recording (moved, and a plain file put
// in its place, which not even root can write into) and comes back: the failure is said once,
// every sample stays in memory meanwhile, and the first sample after its return writes them all.
TEST_F(RecordingTest, AFolderThatComesBackGetsEverySample) {
    const QString folder = file(QStringLiteral("Oscilloscope"));
    const QString away = file(QStringLiteral("moved away"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/car.osc");
    OscRecordingFile rec(path, m_clock, identity());
    std::vector<OscSample> taken;
    int reports = 0;
    const auto take = [&](int n) {
        taken.push_back(OSC_TakeSample(liveChannels(n)));
        if (auto problem = rec.OSC_Sample(taken.back())) {
            EXPECT_EQ(problem->kind, OscProblemKind::WriteFailed);
            ++reports;
        }
        m_clock.addMSecs(200);
    };
    for (int n = 0; n < 150; ++n)
        take(n);
    ASSERT_EQ(QFileInfo(path).size(), kOscHeaderSize + 100 * kOscSampleSize);

    ASSERT_TRUE(QDir().rename(folder, away));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    for (int n = 150; n < 420; ++n)
        take(n);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(rec.whole());
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(away, folder));

    take(420);
    ASSERT_FALSE(rec.OSC_Flush());
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(rec.whole());
    OscFile osc = OscFile::open(path);
    EXPECT_TRUE(osc.problems().empty());
    EXPECT_EQ(osc.OSC_Period(), 200);
    const OscWindow all = osc.readWindow(0, 1000);
    ASSERT_EQ(all.count(), qint64(taken.size()));
    for (size_t n = 0; n < taken.size(); ++n)
        for (int c = 0; c < kOscChannels; ++c)
            ASSERT_EQ(all.at(qint64(n), c), taken[n][size_t(c)]) << n << " " << c;
}

// A folder that never comes back: memory stays bounded (the newest samples are not kept, said
// once), and the save says the file is not there until it can be written.
TEST_F(RecordingTest, AFolderThatStaysAwayBoundsWhatIsHeld) {
    const QString folder = file(QStringLiteral("later"));
    const QString path = folder + QStringLiteral("/car.osc");
    OscRecordingFile rec(path, m_clock, identity(), 150);
    int reports = 0;
    for (int n = 0; n < 400; ++n)
        reports += rec.OSC_Sample(OSC_TakeSample(liveChannels(n))).has_value();
    EXPECT_EQ(reports, 2); // the write failed; samples are no longer kept
    EXPECT_EQ(rec.samplesTaken(), 150);
    EXPECT_EQ(rec.samplesDropped(), 250);
    rec.OSC_Stop();
    EXPECT_TRUE(rec.OSC_Flush()); // every try says so
    EXPECT_TRUE(rec.OSC_Flush());
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_FALSE(rec.OSC_Flush());
    OscFile osc = OscFile::open(path);
    ASSERT_EQ(osc.sampleCount(), 150);
    EXPECT_EQ(osc.readWindow(149, 1).at(0, 0), OSC_TakeSample(liveChannels(149))[0]);
}

// The disk fills in the middle of a block (here: a file size limit): said once, the file keeps
// the whole blocks written before, and once there is room again the rest follows.
TEST_F(RecordingTest, DiskFullMidBlockKeepsTheFileWholeAndCatchesUp) {
    const QString path = file(QStringLiteral("full.osc"));
    OscRecordingFile rec(path, m_clock, identity());
    for (int n = 0; n < 101; ++n) // the 101st sample writes the first block
        ASSERT_FALSE(rec.OSC_Sample(OSC_TakeSample(liveChannels(n))));
    ASSERT_EQ(QFileInfo(path).size(), kOscHeaderSize + 100 * kOscSampleSize);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = kOscHeaderSize + 150 * kOscSampleSize + 7;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    int reports = 0;
    for (int n = 101; n < 400; ++n)
        reports += rec.OSC_Sample(OSC_TakeSample(liveChannels(n))).has_value();
    const bool refused = bool(rec.OSC_Flush());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(refused);
    OscFile cut = OscFile::open(path);
    EXPECT_TRUE(cut.problems().empty());
    EXPECT_EQ(cut.sampleCount(), 100);

    ASSERT_FALSE(rec.OSC_Flush());
    OscFile osc = OscFile::open(path);
    EXPECT_TRUE(osc.problems().empty());
    ASSERT_EQ(osc.sampleCount(), 400);
    EXPECT_EQ(osc.readWindow(399, 1).at(0, 0), OSC_TakeSample(liveChannels(399))[0]);
}

} // namespace
