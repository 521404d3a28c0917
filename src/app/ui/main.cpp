// VoDash: dashboard for a dual-fuel engine controller.

#include "app/program.h"
#include "app/ui/logo_window.h"
#include "app/ui/main_window.h"
#include "app/ui/signal_watcher.h"
#include "app/version.h"
#include "core/clock.h"
#include "core/scheduler.h"
#include "link/lifecycle.h"

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

#include <cstdio>

// Builds the program from the bottom up and runs the event loop. Locals are destroyed in reverse
// order, so the window and the link go before the program, clock and scheduler they were built on,
// and QApplication goes last.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    using namespace vodash;

    QtScheduler scheduler;
    SystemClock clock;
    QStringList failed;
    Paths paths =
        Paths_Init(QCoreApplication::applicationFilePath(),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), &failed);
    // A folder that cannot be created is reported, but start-up goes on.
    for (const QString& f : failed)
        std::fprintf(stderr, "vodash: cannot create folder %s\n", qPrintable(f));

    Program program(scheduler, clock, paths);
    // primaryScreen() is null when no screen is connected; a fixed area then stands in.
    const QRect workArea = QGuiApplication::primaryScreen()
                               ? QGuiApplication::primaryScreen()->availableGeometry()
                               : QRect(0, 0, 1024, 768);
    // Must run before the logo is placed, which reads its rectangle from these settings.
    program.Settings_Default(workArea);

    const STS_Record& s = program.STS;
    auto* logo = new LogoWindow(paths.logoPicture,
                                QRect(s.GEN_Pos_X, s.GEN_Pos_Y, s.GEN_Width, s.GEN_Height));
    // The logo deletes itself on closing, so nothing here deletes it.
    logo->setAttribute(Qt::WA_DeleteOnClose);
    logo->show();
    QGuiApplication::setApplicationDisplayName(paths.baseName + QStringLiteral("  V") +
                                               QString::fromLatin1(kVersion));

    LinkLifecycle link(program, makeSystemBluetoothStack());
    MainWindow window(program, workArea);
    window.setLogo(logo);
    window.attachLink(link);
    window.show();

    SignalWatcher watcher;
    QObject::connect(&watcher, &SignalWatcher::terminationRequested, &window,
                     [&window](int) { window.requestClose(); });
    const int rc = app.exec();
    // The window and the link are still alive here, after the loop has ended.
    window.reportSummary(link);
    return rc;
}
