// The settings and layout files the program writes, after a first run and after a refit, are
// the ones kept in tests/app/written/: whatever changes inside the program, the files users have
// stay byte for byte the same. (VODASH_RECORD_WRITTEN=<folder> writes the files there instead,
// to record them from a program known to be right.)

#include "display/ui/dashboard.h"
#include "installed_window.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vodash;

namespace {

struct WrittenFiles : test::InstalledWindow {
    // The files as they stand, against the recorded ones named <name>.ini and <name>.loc.
    void expectRecorded(const QString& name) {
        // The folders in the settings are this run's temporary ones.
        const QByteArray settings =
            bytesOf(paths().settingsFile).replace(dir.path().toUtf8(), "<dir>");
        const QByteArray layout = bytesOf(paths().layoutFile);
        ASSERT_FALSE(settings.isEmpty());
        ASSERT_FALSE(layout.isEmpty());
        const QString record = qEnvironmentVariable("VODASH_RECORD_WRITTEN");
        if (!record.isEmpty()) {
            for (const auto& [ext, bytes] : {std::pair{".ini", settings}, {".loc", layout}}) {
                QFile out(record + "/" + name + ext);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
                out.write(bytes);
            }
            return;
        }
        const QString kept = QStringLiteral(VODASH_WRITTEN_DIR "/") + name;
        EXPECT_EQ(settings, bytesOf(kept + ".ini")) << "settings after " << name.toStdString();
        EXPECT_EQ(layout, bytesOf(kept + ".loc")) << "layout after " << name.toStdString();
    }
};

} // namespace

TEST_F(WrittenFiles, AFirstRunAndARefitWriteTheKeptFiles) {
    // A first run: the default layout, fitted to the window.
    start();
    ASSERT_EQ(window->dashboard()->pages().model().boxCount(), 29);
    closeByButton();
    expectRecorded("first-run");

    // A second run, maximised: the boxes are rescaled and refitted to the larger window.
    start();
    window->Button_MaxClick();
    advance(300);
    closeByButton();
    expectRecorded("refit");
}
