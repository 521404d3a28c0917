/*
 * Checks the oscilloscope file reader on small files written into a temporary folder. The helpers
 * write samples whose values encode their own place, so a window read back proves which part of
 * the file it came from. Tests then compare windows, sample counts and the list of problems. The
 * last ones change the file after opening it, because the reader has to follow its present size.
 */
#include "oscilloscope/osc_file.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

// Sample 249 at position 23 gives 24923. Positions stay below 100, so two places do not share a
// value until the number outgrows 16 bits, which takes more than 327 samples.
qint16 valueOf(qint64 sample, int position) {
    return qint16(sample * 100 + position);
}

// Values lie sample by sample, two bytes each, low byte first: with 24 channels, sample 2 at
// position 3 starts at byte 2 * (2 * 24 + 3) = 102.
QByteArray samples(qint64 count, int channels) {
    QByteArray out(count * channels * 2, '\0');
    auto* p = reinterpret_cast<uchar*>(out.data());
    for (qint64 s = 0; s < count; ++s)
        for (int c = 0; c < channels; ++c)
            qToLittleEndian<qint16>(valueOf(s, c), p + 2 * (s * channels + c));
    return out;
}

QByteArray header(const QString& period = QStringLiteral("200")) {
    OSC_Header h;
    h.Frequency = period;
    h.ECU_Name = QStringLiteral("ECU");
    return encodeOscHeader(h);
}

// WriteOnly empties an existing file, so a test can reuse a path. The file is closed on return,
// before a reader opens it. A failed ASSERT leaves only this helper, not the calling test.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The window counts from its own start and valueOf from the start of the file, hence first + s.
// The count is asserted first so that the loop stays inside the window.
void expectSamples(const OscWindow& w, qint64 first, qint64 count) {
    EXPECT_EQ(w.first, first);
    ASSERT_EQ(w.count(), count);
    for (qint64 s = 0; s < count; ++s)
        for (int c = 0; c < w.channels; ++c)
            ASSERT_EQ(w.at(s, c), valueOf(first + s, c)) << "sample " << s << " position " << c;
}

class OscFileTest : public ::testing::Test {
protected:
    QString file(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Scrolling stops at the first and the last full window; a short file is shown whole.
TEST_F(OscFileTest, WindowsAreReadWhereAskedAndKeptInsideTheFile) {
    const QString path = file(QStringLiteral("car 2021.06.10 14_05_33.osc"));
    put(path, header() + samples(250, kOscChannels));
    OscFile osc = OscFile::open(path);
    ASSERT_TRUE(osc.readable());
    EXPECT_TRUE(osc.problems().empty());
    EXPECT_EQ(osc.format(), OscFormat::New);
    EXPECT_EQ(osc.sampleCount(), 250);
    EXPECT_EQ(osc.OSC_Period(), 200);
    EXPECT_EQ(osc.header().ECU_Name.trimmed(), QStringLiteral("ECU"));

    // A window is slid back, not cut: 100 samples asked at 200 of 250 start at 250 - 100 = 150. It
    // is cut only when wider than the file, and an empty one keeps its start.
    struct Case {
        const char* what;
        qint64 first, count, expectFirst, expectCount;
    } cases[] = {
        {"start", 0, 100, 0, 100},          {"middle", 73, 100, 73, 100},
        {"end", 150, 100, 150, 100},        {"past the end", 200, 100, 150, 100},
        {"before the start", -40, 5, 0, 5}, {"wider than the file", 10, 400, 0, 250},
        {"nothing", 10, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectSamples(osc.readWindow(c.first, c.count), c.expectFirst, c.expectCount);
    }
    EXPECT_EQ(osc.elapsedSeconds(250), 50);
    EXPECT_TRUE(osc.problems().empty());
}

// The companion names the channels of the 8 positions; what it lacks or garbles is channel 1.
TEST_F(OscFileTest, OldFormatTakesItsChannelsFromTheCompanion) {
    const QString path = file(QStringLiteral("old.osc"));
    put(path, samples(40, kOscOldChannels));
    // The values are codes, not channels: code 3 means channel 2, 17 means 13 and 15 means 3.
    // Positions 5 and 6 have unusable codes, and 7 is left out.
    put(file(QStringLiteral("old.cp")), "[Tag]\r\n1=1\r\n2=3\r\n3=17\r\n4=10\r\n"
                                        "5=99\r\n6=junk\r\n8=15\r\n");
    OscFile osc = OscFile::open(path);
    ASSERT_TRUE(osc.readable());
    EXPECT_EQ(osc.format(), OscFormat::Old);
    EXPECT_EQ(osc.OSC_Channels(), 8);
    EXPECT_EQ(osc.OSC_Header_Size(), 0);
    EXPECT_EQ(osc.OSC_Sample_Size(), 16);
    EXPECT_EQ(osc.OSC_Period(), 250);
    EXPECT_EQ(osc.sampleCount(), 40);
    const int expected[] = {1, 2, 13, 8, 1, 1, 1, 3};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(osc.channelAt(c), expected[c]) << "position " << c + 1;
    // Problems come in order of position, each naming the companion and the position. A code of 99
    // and one that is no number are the same kind.
    const std::vector<OscProblem> problems{
        {OscProblemKind::CompanionAbsurdCode, file(QStringLiteral("old.cp: 5"))},
        {OscProblemKind::CompanionAbsurdCode, file(QStringLiteral("old.cp: 6"))},
        {OscProblemKind::CompanionMissingCode, file(QStringLiteral("old.cp: 7"))},
    };
    EXPECT_EQ(osc.problems(), problems);
    expectSamples(osc.readWindow(30, 20), 20, 20);
    EXPECT_EQ(osc.elapsedSeconds(40), 10);
}

// A damaged file gives what it holds and says what is wrong, never more samples than are there.
TEST_F(OscFileTest, DamagedFilesAreReportedAndReadAsFarAsTheyGo) {
    // Damage alone does not make a file unreadable. Twenty bytes of header still hold the period
    // in the first three, so only the length is reported; an empty file lacks both.
    struct Case {
        const char* what;
        QByteArray bytes;
        bool readable;
        qint64 samples;
        std::vector<OscProblemKind> problems;
    } cases[] = {
        {"empty",
         "",
         true,
         0,
         {OscProblemKind::ShorterThanHeader, OscProblemKind::PeriodNotNumber}},
        {"shorter than a header", header().left(20), true, 0, {OscProblemKind::ShorterThanHeader}},
        {"period not a number",
         "abc" + header().mid(3) + samples(3, 24),
         true,
         3,
         {OscProblemKind::PeriodNotNumber}},
        {"half a sample at the end",
         header() + samples(3, 24) + "12345",
         true,
         3,
         {OscProblemKind::PartialSample}},
        {"header and a piece of a sample",
         header() + "1",
         true,
         0,
         {OscProblemKind::PartialSample}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = file(QStringLiteral("damaged.osc"));
        put(path, c.bytes);
        OscFile osc = OscFile::open(path);
        EXPECT_EQ(osc.readable(), c.readable);
        EXPECT_EQ(osc.sampleCount(), c.samples);
        std::vector<OscProblemKind> kinds;
        for (const OscProblem& p : osc.problems())
            kinds.push_back(p.kind);
        EXPECT_EQ(kinds, c.problems);
        expectSamples(osc.readWindow(0, 100), 0, c.samples);
    }
    OscFile missing = OscFile::open(file(QStringLiteral("none.osc")));
    EXPECT_FALSE(missing.readable());
    EXPECT_TRUE(missing.hasProblem(OscProblemKind::Missing));
    EXPECT_EQ(missing.readWindow(0, 100).count(), 0);
}

TEST_F(OscFileTest, FileThatShrinksOrVanishesWhileShownIsReported) {
    const QString path = file(QStringLiteral("shown.osc"));
    put(path, header() + samples(200, kOscChannels));
    OscFile osc = OscFile::open(path);

    // Room for 120 samples is left, so the window asked at 100 has to start at 120 - 50 = 70. The
    // reader must find this out at the read, not at opening.
    ASSERT_TRUE(QFile::resize(path, kOscHeaderSize + 120 * kOscSampleSize));
    expectSamples(osc.readWindow(100, 50), 70, 50);
    EXPECT_TRUE(osc.hasProblem(OscProblemKind::Shrunk));
    EXPECT_EQ(osc.sampleCount(), 120);

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(osc.readWindow(0, 50).count(), 0);
    EXPECT_TRUE(osc.hasProblem(OscProblemKind::Vanished));
    EXPECT_EQ(osc.sampleCount(), 0);
}

// A recording still being written grows under the reader; the new samples are taken quietly.
TEST_F(OscFileTest, FileThatGrowsWhileShownOffersTheNewSamples) {
    const QString path = file(QStringLiteral("growing.osc"));
    put(path, header() + samples(100, kOscChannels));
    OscFile osc = OscFile::open(path);
    // The file is written anew with the same first 100 samples. A reader that kept the old count
    // would slide this window back to 50.
    put(path, header() + samples(300, kOscChannels));
    expectSamples(osc.readWindow(250, 50), 250, 50);
    EXPECT_TRUE(osc.problems().empty());
}

} // namespace
