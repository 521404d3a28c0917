// The drives browser as the user works it: opened with Ctrl+O over the window, its tree of a
// Log folder written with the recorder's own writers (a foreign file among the drives, an
// oscilloscope recording beside them), and its buttons: Replay starts the replay (not offered
// while the controller is connected), Export CSV writes the file beside the drive, Summary shows
// the figures with their marks, Report writes the month's PDF beside its folder.

#include "../review/review_fixture.h"
#include "display/display_model.h"
#include "display/ui/dashboard.h"
#include "fakes/test_flags.h"
#include "oscilloscope/osc_markers.h"
#include "recording/log_files.h"
#include "review/ui/drives_browser.h"
#include "shell/ui/message_overlay.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "installed_window.h"

#include <gtest/gtest.h>

using namespace vodash;
using test::sample;

namespace {

struct BrowserWindow : test::InstalledWindow {
    QString monthFolder() const { return paths().logFolder + "/KA 1234/2026.12/"; }
    QString firstDrive() const { return monthFolder() + "KA 1234 2026.12.14 10_05.osc"; }
    DrivesBrowser* browser() { return window->drivesBrowser(); }
    QTreeView* tree() { return browser()->tree(); }

    void writeDrives() {
        test::writeRecorderFile(firstDrive(), 5,
                                {sample({{1, 2000}, {22, 36}, {18, 800}}),
                                 sample({{1, 1500}, {22, 72}, {16, 30}, {17, 50}}),
                                 sample({{1, 2500}, {22, 108}, {16, 20}, {17, 80}})});
        // The last sample cut short: its time figures are marked.
        test::writeRecorderFile(monthFolder() + "KA 1234 2026.12.20 08_30.osc", 5,
                                {sample({{1, 1800}, {22, 50}})}, QByteArray(5, '\x01'));
        QFile foreign(monthFolder() + "KA 1234 2026.12.22 09_00.osc");
        ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
        foreign.write("no recording");
        foreign.close();
        Config_Record config;
        config.ECU_Name = "VO-ECU";
        ASSERT_EQ(LOG_WriteVehicleFile(paths().logFolder + "/KA 1234.log", config, 5,
                                       QDateTime(QDate(2026, 12, 20), QTime(8, 31)),
                                       "KA 1234 2026.12.20 08_30.osc"),
                  QString());
        test::writeRecorderFile(paths().oscilloscopeFolder + "/KA 1234 2026.12.15 07_30_12.osc", 5,
                                {sample({{1, 900}})});
    }
    void openByKey() {
        window->activateWindow();
        QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_TRUE(browser()->isVisible());
    }
    QString cell(const QModelIndex& row, int column) {
        return row.siblingAtColumn(column).data().toString();
    }
    void clickRow(const QModelIndex& index) {
        tree()->scrollTo(index);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualRect(index).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(tree()->currentIndex().siblingAtColumn(0), index.siblingAtColumn(0));
    }
    void press(DrivesBrowser::Action a) {
        QPushButton* b = browser()->button(a);
        ASSERT_TRUE(b->isVisible());
        ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The rows of the vehicle, its month and the month's drives.
    QModelIndex vehicle() { return tree()->model()->index(0, 0); }
    QModelIndex month() { return tree()->model()->index(0, 0, vehicle()); }
    QModelIndex drive(int k) { return tree()->model()->index(k, 0, month()); }
};

} // namespace

TEST_F(BrowserWindow, CtrlOListsTheDrivesWithTheForeignFileAmongThemAndTheMonthsTotals) {
    writeDrives();
    start();
    openByKey();
    // Over the window, inside it: wider than any side form.
    EXPECT_TRUE(window->rect().contains(browser()->geometry()));
    EXPECT_GT(browser()->width(), window->width() / 2);
    QAbstractItemModel* m = tree()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(cell(vehicle(), DriveCatalogueModel::Name), "KA 1234");
    EXPECT_EQ(m->index(1, 0).data().toString(), "Oscilloscope recordings");
    EXPECT_EQ(m->headerData(DriveCatalogueModel::ShareOnGas, Qt::Horizontal).toString(), "On gas");
    EXPECT_EQ(cell(month(), DriveCatalogueModel::Name), "2026.12");
    EXPECT_EQ(cell(month(), DriveCatalogueModel::Status), "1 of 3 drives unreadable or missing");
    ASSERT_EQ(m->rowCount(month()), 3);
    EXPECT_TRUE(tree()->isExpanded(month())); // the newest month shows its drives
    EXPECT_EQ(cell(drive(0), DriveCatalogueModel::Date), "2026.12.14");
    EXPECT_EQ(cell(drive(0), DriveCatalogueModel::Start), "10:05");
    EXPECT_EQ(cell(drive(0), DriveCatalogueModel::Duration), "0:00:15");
    EXPECT_EQ(cell(drive(0), DriveCatalogueModel::Distance), "0.3 km");
    EXPECT_EQ(cell(drive(0), DriveCatalogueModel::ShareOnGas), "67 %");
    EXPECT_EQ(cell(drive(0), DriveCatalogueModel::Status), "");
    EXPECT_EQ(cell(drive(1), DriveCatalogueModel::Duration), "0:00:05 ?");
    EXPECT_TRUE(cell(drive(1), DriveCatalogueModel::Status).startsWith("marked: "));
    EXPECT_EQ(cell(drive(2), DriveCatalogueModel::Date), "2026.12.22");
    EXPECT_TRUE(cell(drive(2), DriveCatalogueModel::Status).startsWith("unreadable: "));
    EXPECT_EQ(cell(month(), DriveCatalogueModel::Duration), "0:00:20 ?");

    // A foreign file offers nothing to play; its summary says why.
    clickRow(drive(2));
    EXPECT_FALSE(browser()->button(DrivesBrowser::ActReplay)->isEnabled());
    EXPECT_FALSE(browser()->button(DrivesBrowser::ActExportCsv)->isEnabled());
    press(DrivesBrowser::ActSummary);
    EXPECT_TRUE(browser()->summary()->text().contains("could not be read"));

    // A drive's summary: its figures in the boxes' units, the marked ones marked.
    clickRow(drive(1));
    press(DrivesBrowser::ActSummary);
    const QString summary = browser()->summary()->text();
    EXPECT_TRUE(summary.contains("Duration: 0:00:05 *")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Highest RPM: 1800 rpm")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("* cannot be trusted")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("the file ends in part of a sample")) << summary.toStdString();

    // Esc closes it, as it closes a side form.
    QTest::keyClick(tree(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(browser()->isVisible());
}

TEST_F(BrowserWindow, ReplayExportCsvAndReportActOnTheChosenRow) {
    writeDrives();
    start();
    openByKey();

    // Export CSV: beside the drive, and the user is told where.
    clickRow(drive(0));
    press(DrivesBrowser::ActExportCsv);
    const QString csv = monthFolder() + "KA 1234 2026.12.14 10_05.csv";
    ASSERT_TRUE(QFileInfo(csv).isFile());
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 4); // the header and three samples
    EXPECT_EQ(browser()->notice()->text(),
              "The CSV file is saved in " + QDir::toNativeSeparators(csv));

    // Report: on the month's row (or a drive's), the month's PDF beside its folder.
    EXPECT_FALSE(browser()->button(DrivesBrowser::ActReport)->isEnabled() &&
                 tree()->currentIndex().parent() == QModelIndex());
    clickRow(month());
    press(DrivesBrowser::ActReport);
    const QString pdf = paths().logFolder + "/KA 1234/KA 1234 2026.12 report.pdf";
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << browser()->notice()->text().toStdString();
    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    EXPECT_TRUE(p.read(5) == "%PDF-");
    EXPECT_EQ(browser()->notice()->text(),
              "The report is saved in " + QDir::toNativeSeparators(pdf));
    // A vehicle's row has no month to report.
    clickRow(vehicle());
    EXPECT_FALSE(browser()->button(DrivesBrowser::ActReport)->isEnabled());

    // While the controller is connected a replay is not offered.
    clickRow(drive(0));
    TestFlags::of(*program).Link_Active = true;
    browser()->updateActions();
    EXPECT_FALSE(browser()->button(DrivesBrowser::ActReplay)->isEnabled());
    TestFlags::of(*program).Link_Active = false;
    browser()->updateActions();

    // Show in oscilloscope: loaded into the oscilloscope the file dialog loads into (before
    // any was chosen, the layout's first), and the browser steps aside.
    OscilloscopeModel& osc = window->dashboard()->pages().model().oscilloscopes();
    ASSERT_FALSE(osc.records().empty()); // the default layout has two
    const BoxItem* oscBox = window->dashboard()->pages().model().box(osc.records().front().Box);
    ASSERT_TRUE(oscBox);
    ASSERT_GE(oscBox->page(), 1) << "the default layout's first oscilloscope is on a page";
    QTabWidget* tabs = window->places().tabs;
    tabs->setCurrentIndex(oscBox->page() == 1 ? 1 : 0); // another page in front
    press(DrivesBrowser::ActOscilloscope);
    ASSERT_GE(osc.current(), 0);
    EXPECT_TRUE(osc.OSC_Shows(osc.current()));
    EXPECT_EQ(osc.records()[size_t(osc.current())].Name, firstDrive());
    EXPECT_FALSE(browser()->isVisible());
    EXPECT_EQ(tabs->currentIndex(), oscBox->page() - 1) << "the oscilloscope's page in front";
    osc.OSC_CloseFile(osc.current());
    openByKey();
    clickRow(drive(0));

    // Replay: the drive plays through the dashboard, the browser steps aside.
    press(DrivesBrowser::ActReplay);
    Replay& replay = window->dashboard()->pages().model().replay();
    EXPECT_TRUE(replay.isOpen());
    EXPECT_FALSE(browser()->isVisible());
    replay.close();

    // Nothing of the drives was changed: the three files, the CSV, the summary cache.
    EXPECT_EQ(QDir(monthFolder()).entryList(QDir::Files).size(), 5);
}

TEST_F(BrowserWindow, ADrivesMarkersAreListedAndOneReplaysTheDriveFromThere) {
    writeDrives();
    // Markers beside the first drive (5 s a sample), one of them damaged.
    QFile mrk(OSC_MarkerPathFor(firstDrive()));
    ASSERT_TRUE(mrk.open(QIODevice::WriteOnly));
    mrk.write("[Marker_1]\nSample=2\nNote=knock on gas\n[Marker_2]\nSample=x\n"
              "[Marker_3]\nSample=1\nNote=\n");
    mrk.close();
    start();
    openByKey();
    clickRow(drive(1)); // a drive without markers: no list
    EXPECT_FALSE(browser()->markers()->isVisible());
    clickRow(drive(0));
    QListWidget* list = browser()->markers();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "00:00:05");
    EXPECT_EQ(list->item(1)->text(), "00:00:10  knock on gas");

    // While the controller is connected a replay is not offered from a marker either.
    TestFlags::of(*program).Link_Active = true;
    emit list->itemActivated(list->item(1));
    Replay& replay = window->dashboard()->pages().model().replay();
    EXPECT_FALSE(replay.isOpen());
    TestFlags::of(*program).Link_Active = false;

    emit list->itemActivated(list->item(1));
    ASSERT_TRUE(replay.isOpen());
    EXPECT_EQ(replay.position(), 2);
    EXPECT_FALSE(browser()->isVisible());
    replay.close();
    EXPECT_TRUE(mrk.open(QIODevice::ReadOnly));
    EXPECT_TRUE(mrk.readAll().contains("Sample=x")) << "the damaged file is left as it was";
}
