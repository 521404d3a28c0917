// Recordings written as CSV: the header row, the times and the values in the channels' units,
// the old format's channels, and nothing left under the target name when it fails.

#include "oscilloscope/osc_csv.h"

#include "data/channels.h"
#include "oscilloscope/osc_header.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vodash;

namespace {

struct OscCsvTest : ::testing::Test {
    QTemporaryDir dir;
    SettingsStore settings;
    const STS_Record& sts = settings.sts();
    Paths paths;
    Language lang{settings, paths, [] { return QString(); }};
    ChannelTextContext ctx{lang, false, 0};

    QString file(const QString& name) const { return dir.filePath(name); }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        // A failed ASSERT leaves only put, not the test that called it. On success f closes at the
        // end of put, so the bytes are written out before an export reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Two bytes a value, low byte first, with nothing between rows: 24 channels make a sample of
    // 48 bytes, whatever the machine's own byte order.
    static QByteArray values(const std::vector<std::vector<qint16>>& rows) {
        QByteArray out;
        for (const auto& row : rows)
            for (qint16 v : row) {
                char b[2];
                qToLittleEndian<qint16>(v, b);
                out.append(b, 2);
            }
        return out;
    }
    QStringList lines(const QString& name) {
        QFile f(file(name));
        // EXPECT and not ASSERT, as ASSERT returns without a value and this function has to return
        // one.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Skipping the empty piece after the last newline makes the size the header row plus one
        // row for each sample.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(OscCsvTest, ARecordingBecomesTimesAndValuesInTheChannelsUnits) {
    paths.languageFolder = dir.path();
    OSC_Header h;
    h.Frequency = QStringLiteral("250");
    // Index 0 is channel 1. The time takes the first column, so a[n] ends up in column n + 1 of
    // the CSV.
    std::vector<qint16> a(24, 0), b(24, 0);
    a[0] = 2450;  // engine speed
    a[1] = 315;   // throttle 1: 3.15 V
    a[22] = 1234; // operating hours, kept in hundreds
    b[0] = -1;
    put("r.osc", encodeOscHeader(h) + values({a, b}));
    const CsvResult r = OSC_ExportCsv(file("r.osc"), file("r.csv"), ctx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.samples, 2);
    const QStringList l = lines("r.csv");
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].startsWith("Time [s],R.P.M.,TPS 1 [Volt],")) << l[0].toStdString();
    const QStringList first = l[1].split(',');
    ASSERT_EQ(first.size(), 25);
    EXPECT_EQ(first[0], "0.000");
    EXPECT_EQ(first[1], "2450");
    EXPECT_EQ(first[2], "3.15");
    // The stored 1234 is scaled up to 1234 * 100 = 123400 before it is written as channel 23's
    // text.
    EXPECT_EQ(first[23], GEN_ValueText(23, 123400));
    // The frequency is the step between samples in milliseconds, not a rate: 250 puts the second
    // sample at 0.250 s.
    EXPECT_EQ(l[2].split(',')[0], "0.250");
    EXPECT_EQ(l[2].split(',')[1], "-1");

    // Only the window asked for.
    CsvExport window;
    // Samples count from 0 and a count past the end is cut: of two samples only the second is
    // left, so the file has a header and one row.
    window.first = 1;
    window.count = 5;
    ASSERT_TRUE(OSC_ExportCsv(file("r.osc"), file("w.csv"), ctx, window).ok);
    EXPECT_EQ(lines("w.csv").size(), 2);
}

TEST_F(OscCsvTest, AnOldRecordingHasTheColumnsOfItsCompanion) {
    // One sample of eight values without a header; what each column means comes from the .cp file
    // of the same base name.
    put("old.osc", values({{100, 200, 300, 400, 500, 600, 700, 800}}));
    put("old.cp", "[Tag]\r\n1=1\r\n2=3\r\n3=17\r\n4=10\r\n5=1\r\n6=1\r\n7=1\r\n8=15\r\n");
    const CsvResult r = OSC_ExportCsv(file("old.osc"), file("old.csv"), ctx);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QStringList l = lines("old.csv");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].split(',').size(), 9);
    // Codes 1, 3, 17, 10 and 15 stand for channels 1, 2, 13, 8 and 3.
    EXPECT_TRUE(l[0].startsWith("Time [s],R.P.M.,TPS 1 [Volt],Battery voltage [Volt],"))
        << l[0].toStdString();
    EXPECT_TRUE(l[1].startsWith("0.000,100,2.00,")) << l[1].toStdString();
}

TEST_F(OscCsvTest, NothingHalfWrittenIsLeftUnderTheTargetName) {
    put("short.osc", QByteArray(20, 'x'));
    put("keep.csv", "earlier export\n");
    const CsvResult bad = OSC_ExportCsv(file("short.osc"), file("keep.csv"), ctx);
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(bad.error.startsWith("The recording could not be read")) << bad.error.toStdString();
    EXPECT_EQ(lines("keep.csv"), QStringList{"earlier export"});

    // Stopped half-way: the earlier file stays as it was.
    OSC_Header h;
    h.Frequency = QStringLiteral("100");
    put("long.osc", encodeOscHeader(h) + QByteArray(48 * 10000, '\x01'));
    CsvExport stopping;
    stopping.progress = [](qint64 done, qint64 total) {
        EXPECT_EQ(total, 10000);
        // Returning false stops the export. At least 5000 samples are done by then, so writing
        // straight into keep.csv would already have destroyed the earlier text.
        return done < 5000;
    };
    EXPECT_FALSE(OSC_ExportCsv(file("long.osc"), file("keep.csv"), ctx, stopping).ok);
    EXPECT_EQ(lines("keep.csv"), QStringList{"earlier export"});
    // The second star also catches a temporary name made by adding to keep.csv, so a leftover of
    // the stopped export would show.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.csv*"}, QDir::Files), QStringList{"keep.csv"});

    // A partial last sample: the whole ones are written, and the damage is said.
    put("tail.osc", encodeOscHeader(h) + QByteArray(48 * 3 + 7, '\x02'));
    const CsvResult tail = OSC_ExportCsv(file("tail.osc"), file("tail.csv"), ctx);
    ASSERT_TRUE(tail.ok);
    EXPECT_EQ(tail.samples, 3);
    EXPECT_FALSE(tail.damage.isEmpty());
}

// The export writes a new file or a file's new content: never over the recording itself, a
// device, a pipe or a folder; a recording that is no file (a pipe would block for ever) is
// refused before anything is read.
TEST_F(OscCsvTest, OnlyAFileIsReadAndOnlyAFileOrANewNameIsWritten) {
    OSC_Header h;
    h.Frequency = QStringLiteral("100");
    const QByteArray recording = encodeOscHeader(h) + QByteArray(48 * 3, '\x01');
    put("drive.osc", recording);
    // The link has another name than the recording, so comparing the two names is not enough; it
    // must be followed to see that both are one file.
    ASSERT_TRUE(QFile::link(file("drive.osc"), file("link.csv")));
    ASSERT_TRUE(QDir().mkpath(file("folder.csv")));
    ASSERT_EQ(::mkfifo(file("pipe.csv").toLocal8Bit().constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(file("pipe.osc").toLocal8Bit().constData(), 0600), 0);
    struct Case {
        const char* source;
        const char* target;
        const char* error;
    };
    const Case refused[] = {
        {"drive.osc", "drive.osc", "would take the place of the recording"},
        {"drive.osc", "link.csv", "would take the place of the recording"},
        {"drive.osc", "pipe.csv", "not a file"},
        {"drive.osc", "folder.csv", "not a file"},
        {"pipe.osc", "out.csv", "The recording is not a file"},
        {"folder.csv", "out.csv", "The recording is not a file"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.target);
        const CsvResult r = OSC_ExportCsv(file(c.source), file(c.target), ctx);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(c.error)) << r.error.toStdString();
    }
    QFile kept(file("drive.osc"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), recording);
    // A refusal must leave the target as it was: the link and the folder are still there, no file
    // has replaced the pipe, and out.csv was not created.
    EXPECT_TRUE(QFileInfo(file("link.csv")).isSymLink());
    EXPECT_TRUE(QFileInfo(file("folder.csv")).isDir());
    EXPECT_FALSE(QFileInfo(file("pipe.csv")).isFile());
    EXPECT_FALSE(QFileInfo::exists(file("out.csv")));

    // A new name and an earlier export are written.
    put("old.csv", "earlier export\n");
    for (const char* target : {"new.csv", "old.csv"}) {
        const CsvResult r = OSC_ExportCsv(file("drive.osc"), file(target), ctx);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        // A header and three samples make 4 lines; a fifth would mean the export was added to the
        // earlier text.
        EXPECT_EQ(lines(target).size(), 4);
    }
}
