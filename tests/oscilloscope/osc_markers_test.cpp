// The markers kept beside a recording: where they live, what a damaged file still gives, that a
// new marker never rewrites what the file held, and the CSV export's marker column.

#include "oscilloscope/osc_markers.h"

#include "data/channels.h"
#include "oscilloscope/osc_csv.h"
#include "oscilloscope/osc_header.h"
#include "settings/language.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_store.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct OscMarkers : ::testing::Test {
    QTemporaryDir dir;
    QString file(const QString& name) const { return dir.filePath(name); }
    QByteArray bytes(const QString& name) const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void put(const QString& name, const QByteArray& content) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static OscMarker at(qint64 sample, const QString& note) {
        return {sample, QDateTime(QDate(2026, 12, 14), QTime(10, 5, 33)), note};
    }
};

} // namespace

TEST(OscMarkerNames, TheFileStandsBesideTheRecordingWithItsOwnExtension) {
    const struct {
        const char* recording;
        const char* markers;
    } cases[] = {
        {"/x/Oscilloscope/KA 1234 2026.12.14 10_05_33.osc",
         "/x/Oscilloscope/KA 1234 2026.12.14 10_05_33.mrk"},
        {"/x/Log/KA 1234/2026.12/KA 1234 2026.12.14 10_05.osc",
         "/x/Log/KA 1234/2026.12/KA 1234 2026.12.14 10_05.mrk"},
        {"/x/drive", "/x/drive.mrk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OSC_MarkerPathFor(c.recording), c.markers) << c.recording;
}

TEST(OscMarkerNames, ANoteIsOneShortLineOfPrintableText) {
    EXPECT_EQ(OSC_MarkerNote("  knock\r\non gas\t loaded "), "knock on gas loaded");
    EXPECT_EQ(OSC_MarkerNote(QString(500, 'a')).size(), kMarkerNoteLength);
}

TEST_F(OscMarkers, MarkersAddedOneByOneAreReadBackInTheOrderOfTheirSamples) {
    const QString path = file("r.mrk");
    EXPECT_TRUE(OSC_ReadMarkers(path).markers.empty()) << "no file: no markers";
    ASSERT_TRUE(OSC_AppendMarker(path, at(40, "knock")));
    ASSERT_TRUE(OSC_AppendMarker(path, at(12, "alarm: Battery voltage high")));
    ASSERT_TRUE(OSC_AppendMarker(path, at(40, "")));
    const MarkerRead r = OSC_ReadMarkers(path);
    EXPECT_TRUE(r.problem.isEmpty());
    ASSERT_EQ(r.markers.size(), 3u);
    EXPECT_EQ(r.markers[0].sample, 12);
    EXPECT_EQ(r.markers[0].note, "alarm: Battery voltage high");
    EXPECT_EQ(r.markers[1].note, "knock"); // same sample: in the order they were dropped
    EXPECT_EQ(r.markers[2].note, "");
    EXPECT_EQ(r.markers[0].time, QDateTime(QDate(2026, 12, 14), QTime(10, 5, 33)));
}

TEST_F(OscMarkers, ADamagedFileGivesWhatIsReadableAndANewMarkerKeepsItsBytes) {
    const QByteArray damaged = "[Marker_1]\nSample=7\nNote=first\n[Marker_2]\nSample=seven\n"
                               "[Marker_3]\nNote=no sample\n[Marker_4]\nSample=9\nNote=cut o";
    put("d.mrk", damaged);
    MarkerRead r = OSC_ReadMarkers(file("d.mrk"));
    ASSERT_EQ(r.markers.size(), 2u);
    EXPECT_EQ(r.markers[0].sample, 7);
    EXPECT_EQ(r.markers[1].note, "cut o");
    EXPECT_TRUE(r.problem.startsWith("2 of the markers")) << r.problem.toStdString();

    ASSERT_TRUE(OSC_AppendMarker(file("d.mrk"), at(11, "after")));
    const QByteArray now = bytes("d.mrk");
    EXPECT_TRUE(now.startsWith(damaged + '\n')) << "what the file held is kept as it was";
    r = OSC_ReadMarkers(file("d.mrk"));
    ASSERT_EQ(r.markers.size(), 3u);
    EXPECT_EQ(r.markers[2].note, "after");
    EXPECT_TRUE(now.contains("[Marker_5]")) << now.toStdString();
}

TEST_F(OscMarkers, AFolderThatIsGoneIsSaid) {
    // Where the recording's folder went away (a stick pulled out), nothing pretends to be kept.
    const QString path = file("gone/r.mrk");
    QString why;
    EXPECT_FALSE(OSC_AppendMarker(path, at(1, "x"), &why));
    EXPECT_TRUE(why.contains("gone")) << why.toStdString();
    why.clear();
    EXPECT_FALSE(OSC_WriteMarkers(path, {at(1, "x")}, &why));
    EXPECT_TRUE(why.contains("gone")) << why.toStdString();
}

TEST_F(OscMarkers, TheCsvExportHasAMarkerColumnOnlyWhenTheRecordingHasMarkers) {
    SettingsStore settings;
    Paths paths;
    Language lang{settings, paths, [] { return QString(); }};
    const ChannelTextContext ctx{lang, false, 0};
    OSC_Header h;
    h.Frequency = QStringLiteral("500");
    put("r.osc", encodeOscHeader(h) + QByteArray(48 * 4, '\0'));
    ASSERT_TRUE(OSC_ExportCsv(file("r.osc"), file("plain.csv"), ctx).ok);
    EXPECT_FALSE(bytes("plain.csv").split('\n')[0].contains("marker"));

    EXPECT_TRUE(OSC_WriteMarkers(file("r.mrk"), {}));
    EXPECT_FALSE(QFile::exists(file("r.mrk"))) << "no markers: no file";
    ASSERT_TRUE(OSC_WriteMarkers(file("r.mrk"),
                                 {at(1, "knock, loaded"), at(3, "a"), at(3, ""), at(99, "past")}));
    ASSERT_TRUE(OSC_ExportCsv(file("r.osc"), file("m.csv"), ctx).ok);
    const QList<QByteArray> l = bytes("m.csv").split('\n');
    ASSERT_GE(l.size(), 5);
    EXPECT_TRUE(l[0].endsWith(",marker")) << l[0].toStdString();
    EXPECT_TRUE(l[1].endsWith(",")) << l[1].toStdString(); // unmarked: an empty cell
    EXPECT_TRUE(l[2].endsWith(",\"knock, loaded\"")) << l[2].toStdString();
    EXPECT_TRUE(l[4].endsWith(",a; marker")) << l[4].toStdString();

    // A window of the recording starts with the markers in it.
    CsvExport window;
    window.first = 3;
    ASSERT_TRUE(OSC_ExportCsv(file("r.osc"), file("w.csv"), ctx, window).ok);
    EXPECT_TRUE(bytes("w.csv").split('\n')[1].endsWith(",a; marker"));
}

TEST_F(OscMarkers, ANoteTypedAfterItsMarkerIsAddedAtTheEndAndTheLastOneCounts) {
    const QString path = file("n.mrk");
    int first = 0;
    int second = 0;
    ASSERT_TRUE(OSC_AppendMarker(path, at(5, ""), nullptr, &first));
    ASSERT_TRUE(OSC_AppendMarker(path, at(9, "as dropped"), nullptr, &second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    const QByteArray before = bytes("n.mrk");
    ASSERT_TRUE(OSC_AppendMarkerNote(path, first, "hill start"));
    ASSERT_TRUE(OSC_AppendMarkerNote(path, first, "hill start on gas\n"));
    EXPECT_TRUE(bytes("n.mrk").startsWith(before)) << "the markers' sections are not rewritten";
    const MarkerRead r = OSC_ReadMarkers(path);
    EXPECT_TRUE(r.problem.isEmpty()) << r.problem.toStdString();
    ASSERT_EQ(r.markers.size(), 2u);
    EXPECT_EQ(r.markers[0].note, "hill start on gas");
    EXPECT_EQ(r.markers[1].note, "as dropped");

    // A note section without its marker's number is damage, said like any other.
    put("bad.mrk", "[Marker_1]\nSample=3\n[Note_1]\nNote=whose?\n[Note_2]\nMarker=7\nNote=gone\n");
    const MarkerRead bad = OSC_ReadMarkers(file("bad.mrk"));
    ASSERT_EQ(bad.markers.size(), 1u);
    EXPECT_EQ(bad.markers[0].note, "");
    EXPECT_TRUE(bad.problem.startsWith("1 of the markers")) << bad.problem.toStdString();
}
