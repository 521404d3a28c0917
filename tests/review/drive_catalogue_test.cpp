// The drives on disk as the drives browser lists them: vehicles, months and drives from the
// Log folder's folders and the recorder's catalogue, the oscilloscope's recordings, damaged,
// foreign and missing files among them, and the summary cache beside the files.

#include "review/drive_catalogue.h"

#include "review/summary_cache.h"
#include "review_fixture.h"
#include "settings/ini_file.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace vodash;
using test::sample;

namespace {

struct DriveCatalogueTest : ::testing::Test {
    QTemporaryDir dir;
    CatalogueSources sources{dir.filePath("Log"), dir.filePath("Oscilloscope"), "vodash"};
    SummaryOptions options;

    QString drive(const QString& vehicle, const QString& month, const QString& name) const {
        return sources.logFolder + '/' + vehicle + '/' + month + '/' + vehicle + ' ' + name +
               ".osc";
    }
    void SetUp() override {
        options.omrMin[1] = 1000;
        options.omrMax[1] = 2000;
        const auto onGas = sample({{1, 1500}, {22, 60}, {16, 30}, {17, 50}});
        const auto onDiesel = sample({{1, 1800}, {22, 90}, {18, 700}});
        test::writeRecorderFile(drive("KA 1234", "2026.11", "2026.11.30 18_00"), 5, {onDiesel});
        test::writeRecorderFile(drive("KA 1234", "2026.11", "2026.11.02 07_10"), 5,
                                {onGas, onGas, onDiesel});
        test::writeRecorderFile(drive("KA 1234", "2026.12", "2026.12.01 08_00"), 5,
                                {onGas, sample({{1, 900}, {23, 90}})}); // counter goes back
        QFile junk(sources.logFolder + "/KA 1234/2026.12/junk.osc");
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("this is no recording at all, though its name ends in .osc");
        junk.close();
        QFile notes(sources.logFolder + "/KA 1234/2026.12/notes.txt");
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.close();
        test::writeRecorderFile(sources.oscilloscopeFolder + "/KA 1234 2026.12.02 09_00_01.osc", 5,
                                {onGas});
        // The catalogue: a file gone from disk, and a vehicle without a folder.
        IniFile cat;
        cat.writeInteger("CFG", "Countner", 2);
        cat.writeString("CFG", "Name_1", "KA 1234");
        cat.writeString("CFG", "Name_2", "XY 9");
        cat.writeInteger("KA 1234", "Countner", 2);
        cat.writeString("KA 1234", "Name_1", "KA 1234 2026.11.02 07_10.osc");
        cat.writeString("KA 1234", "Name_2", "KA 1234 2026.10.05 12_00.osc");
        cat.writeInteger("XY 9", "Countner", 1);
        cat.writeString("XY 9", "Name_1", "../../etc/passwd");
        ASSERT_TRUE(cat.save(sources.logFolder + "/vodash v2.11.log"));
        Config_Record c;
        c.Cut_Off_Flags = 0; // per hour
        ASSERT_EQ(LOG_WriteVehicleFile(sources.logFolder + "/KA 1234.log", c, 5,
                                       QDateTime::currentDateTime(), "x.osc"),
                  QString());
    }
    // Every file but the caches, with its bytes and its time.
    std::map<QString, std::pair<QByteArray, QDateTime>> userFiles() const {
        std::map<QString, std::pair<QByteArray, QDateTime>> out;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            if (p.endsWith(SummaryCache::fileName()))
                continue;
            QFile f(p);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            out[p] = {f.readAll(), QFileInfo(p).lastModified()};
        }
        return out;
    }
};

TEST_F(DriveCatalogueTest, VehiclesMonthsAndDrivesWithDamagedForeignAndMissingFiles) {
    const auto before = userFiles();
    const DriveCatalogue c = listDrives(sources, options);
    EXPECT_EQ(userFiles(), before); // nothing of the user's touched
    ASSERT_EQ(c.vehicles.size(), 2u);
    const VehicleItem& ka = c.vehicles[0];
    EXPECT_EQ(ka.name, "KA 1234");
    EXPECT_TRUE(ka.catalogued);
    ASSERT_EQ(ka.months.size(), 3u);
    EXPECT_EQ(ka.months[0].name, "2026.10");
    ASSERT_EQ(ka.months[0].drives.size(), 1u);
    EXPECT_EQ(ka.months[0].drives[0].status, DriveStatus::Missing);

    const MonthItem& nov = ka.months[1];
    ASSERT_EQ(nov.drives.size(), 2u);
    EXPECT_EQ(nov.drives[0].name, "KA 1234 2026.11.02 07_10.osc"); // by start, not by name
    EXPECT_TRUE(nov.drives[0].catalogued);
    EXPECT_FALSE(nov.drives[1].catalogued);
    EXPECT_EQ(nov.drives[0].status, DriveStatus::Fine);
    EXPECT_EQ(nov.drives[0].summary.start, QDateTime(QDate(2026, 11, 2), QTime(7, 10)));
    EXPECT_DOUBLE_EQ(*nov.drives[0].summary.value(Figure::Duration), 15);
    EXPECT_DOUBLE_EQ(*nov.drives[0].summary.value(Figure::Distance), (60 + 60 + 90) * 5 / 3600.0);
    EXPECT_DOUBLE_EQ(*nov.drives[0].summary.value(Figure::ShareOnGas), 2.0 / 3);
    EXPECT_EQ(nov.drives[0].summary.basis, ConsumptionBasis::PerHour); // the vehicle file's
    EXPECT_DOUBLE_EQ(*nov.totals.value(Figure::Duration), 20);
    EXPECT_TRUE(nov.totals.marked().none());

    const MonthItem& dec = ka.months[2];
    ASSERT_EQ(dec.drives.size(), 2u); // notes.txt is no drive
    std::map<QString, DriveStatus> statuses;
    for (const DriveItem& d : dec.drives)
        statuses[d.name] = d.status;
    EXPECT_EQ(statuses["junk.osc"], DriveStatus::Unreadable);
    EXPECT_EQ(statuses["KA 1234 2026.12.01 08_00.osc"], DriveStatus::Marked);
    EXPECT_TRUE(dec.totals.marked().test(size_t(Figure::Duration)));
    EXPECT_EQ(ka.totals.files, 5); // the missing one among them
    EXPECT_EQ(ka.totals.failedFiles, 2);

    EXPECT_EQ(c.vehicles[1].name, "XY 9");
    EXPECT_TRUE(c.vehicles[1].months.empty()); // a listed name that is a path is no drive
    ASSERT_EQ(c.recordings.size(), 1u);
    EXPECT_EQ(c.recordings[0].summary.kind, RecordingKind::RecorderFile);
    EXPECT_EQ(c.recordings[0].summary.basis, ConsumptionBasis::PerHour);
    EXPECT_EQ(c.drives, 5);
    EXPECT_TRUE(c.problems.isEmpty()) << c.problems.join('\n').toStdString();
}

TEST_F(DriveCatalogueTest, TheCacheServesUnchangedFilesAndIsNeverTrustedOverTheData) {
    const DriveCatalogue cold = listDrives(sources, options);
    EXPECT_EQ(cold.fromCache, 0);
    EXPECT_TRUE(
        QFileInfo::exists(sources.logFolder + "/KA 1234/2026.11/" + SummaryCache::fileName()));
    const DriveCatalogue warm = listDrives(sources, options);
    EXPECT_EQ(warm.fromCache, warm.drives);
    EXPECT_EQ(*warm.vehicles[0].totals.value(Figure::Duration),
              *cold.vehicles[0].totals.value(Figure::Duration));
    EXPECT_EQ(warm.vehicles[0].months[2].totals.marked(),
              cold.vehicles[0].months[2].totals.marked());
    // The bands of engine speed and throttle come back from the cache as they were read.
    EXPECT_EQ(warm.vehicles[0].totals.figures.rpmBandS, cold.vehicles[0].totals.figures.rpmBandS);
    EXPECT_EQ(warm.vehicles[0].totals.figures.tpsBandS, cold.vehicles[0].totals.figures.tpsBandS);
    EXPECT_GT(cold.vehicles[0].totals.figures.rpmBandS[3], 0); // 1500 and 1800 rpm

    // A drive that grew is read again.
    const QString grown = drive("KA 1234", "2026.11", "2026.11.30 18_00");
    ASSERT_EQ(LOG_AppendSample(grown, test::bytes(sample({{1, 1800}}))), QString());
    DriveCatalogue again = listDrives(sources, options);
    EXPECT_EQ(again.fromCache, again.drives - 1);
    EXPECT_DOUBLE_EQ(*again.vehicles[0].months[1].drives[1].summary.value(Figure::Duration), 10);

    // Other optimal ranges: every figure read again.
    options.omrMax[1] = 2500;
    EXPECT_EQ(listDrives(sources, options).fromCache, 0);

    // A damaged cache is read past, and written anew: cut short, or an entry whose values are
    // of the wrong kind.
    const QString cacheFile = sources.logFolder + "/KA 1234/2026.12/" + SummaryCache::fileName();
    QFile cache(cacheFile);
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    const QByteArray whole = cache.readAll();
    cache.close();
    QByteArray badBits = whole;
    const qsizetype at = badBits.indexOf("\"unknown\":\"") + 11;
    ASSERT_GT(at, 11);
    badBits[at] = 'x';
    for (const QByteArray& damaged : {whole.left(whole.size() / 2), badBits}) {
        ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
        cache.write(damaged);
        cache.close();
        again = listDrives(sources, options);
        EXPECT_LE(again.fromCache, again.drives - 1);
        EXPECT_EQ(listDrives(sources, options).fromCache, again.drives);
    }
}

TEST_F(DriveCatalogueTest, AListingOfOneVehiclesMonthReadsNothingElse) {
    CatalogueSources one = sources;
    one.onlyVehicle = "KA 1234";
    one.onlyMonth = "2026.11";
    const DriveCatalogue c = listDrives(one, options);
    ASSERT_EQ(c.vehicles.size(), 1u);
    ASSERT_EQ(c.vehicles[0].months.size(), 1u);
    EXPECT_EQ(c.vehicles[0].months[0].name, "2026.11");
    EXPECT_EQ(c.vehicles[0].months[0].drives.size(), 2u);
    EXPECT_TRUE(c.recordings.empty());
    EXPECT_EQ(c.drives, 2);
    EXPECT_FALSE(
        QFileInfo::exists(sources.logFolder + "/KA 1234/2026.12/" + SummaryCache::fileName()));
    // A catalogued vehicle without a folder is there too; another month of it is not read.
    one.onlyVehicle = "XY 9";
    EXPECT_EQ(listDrives(one, options).vehicles.size(), 1u);
}

TEST_F(DriveCatalogueTest, ACacheThatCannotBeWrittenLeavesTheListingWhole) {
    // Something that is no file where the cache would go.
    ASSERT_TRUE(QDir().mkpath(sources.logFolder + "/KA 1234/2026.11/" + SummaryCache::fileName()));
    const DriveCatalogue c = listDrives(sources, options);
    EXPECT_EQ(c.drives, 5);
    ASSERT_EQ(c.problems.size(), 1);
    EXPECT_TRUE(c.problems.front().contains("could not be kept"))
        << c.problems.front().toStdString();
    EXPECT_EQ(c.vehicles[0].months[1].drives.size(), 2u);
}

TEST_F(DriveCatalogueTest, StoppedListingKeepsWhatWasListed) {
    int calls = 0;
    const DriveCatalogue c = listDrives(sources, options, [&](int done, int total) {
        EXPECT_EQ(total, 5);
        ++calls;
        return done < 2;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(c.drives, 2);
}

} // namespace

#include "review/drive_catalogue_model.h"

#include <QAbstractItemModelTester>

namespace {

TEST_F(DriveCatalogueTest, TheBrowsersTreeShowsEachRowsFiguresAndStatus) {
    DriveCatalogueModel model;
    // Qt's own checks of a tree model's rules, through every change below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setCatalogue(listDrives(sources, options));
    ASSERT_EQ(model.rowCount(), 3); // two vehicles, the recordings
    const QModelIndex ka = model.index(0, 0);
    EXPECT_EQ(ka.data().toString(), "KA 1234");
    EXPECT_EQ(model.index(0, DriveCatalogueModel::Status).data().toString(),
              "2 of 5 drives unreadable or missing");
    EXPECT_FALSE(ka.data(DriveCatalogueModel::TrustedRole).toBool());
    ASSERT_EQ(model.rowCount(ka), 3);
    const QModelIndex nov = model.index(1, 0, ka);
    EXPECT_EQ(nov.data().toString(), "2026.11");
    EXPECT_EQ(model.parent(nov), ka);
    auto cell = [&](int row, int column, const QModelIndex& parent) {
        return model.index(row, column, parent).data().toString();
    };
    EXPECT_EQ(cell(1, DriveCatalogueModel::Duration, ka), "0:00:20");
    ASSERT_EQ(model.rowCount(nov), 2);
    EXPECT_EQ(cell(0, DriveCatalogueModel::Date, nov), "2026.11.02");
    EXPECT_EQ(cell(0, DriveCatalogueModel::Start, nov), "07:10");
    EXPECT_EQ(cell(0, DriveCatalogueModel::Duration, nov), "0:00:15");
    EXPECT_EQ(cell(0, DriveCatalogueModel::Distance, nov), "0.3 km");
    EXPECT_EQ(cell(0, DriveCatalogueModel::ShareOnGas, nov), "67 %");
    EXPECT_EQ(cell(0, DriveCatalogueModel::Status, nov), "");
    EXPECT_EQ(model.index(0, 0, nov).data(DriveCatalogueModel::PathRole).toString(),
              drive("KA 1234", "2026.11", "2026.11.02 07_10"));
    EXPECT_EQ(model.parent(model.index(0, 0, nov)), nov);

    // December: the foreign file, and a drive whose counter went back: its figures marked.
    const QModelIndex dec = model.index(2, 0, ka);
    std::map<QString, int> rowOf;
    for (int r = 0; r < model.rowCount(dec); ++r)
        rowOf[cell(r, 0, dec)] = r;
    const int junk = rowOf["junk.osc"];
    EXPECT_TRUE(cell(junk, DriveCatalogueModel::Status, dec).startsWith("unreadable: "));
    EXPECT_EQ(cell(junk, DriveCatalogueModel::Duration, dec), "");
    const int back = rowOf["KA 1234 2026.12.01 08_00.osc"];
    EXPECT_EQ(cell(back, DriveCatalogueModel::Duration, dec), "0:00:10 ?");
    EXPECT_TRUE(cell(back, DriveCatalogueModel::Status, dec).contains("went back"));
    EXPECT_TRUE(model.index(back, 0, dec).data(Qt::ToolTipRole).toString().contains("went back"));

    const QModelIndex recordings = model.index(2, 0);
    EXPECT_EQ(recordings.data().toString(), "Oscilloscope recordings");
    ASSERT_EQ(model.rowCount(recordings), 1);
    EXPECT_EQ(cell(0, DriveCatalogueModel::Start, recordings), "09:00:01");
    EXPECT_FALSE(model.index(5, 0).isValid());
}

} // namespace
