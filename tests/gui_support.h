#pragma once

#include <QApplication>

// The one QApplication of a widget test process, on the offscreen platform.
inline QApplication& guiApp() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char arg0[] = "vodash-gui-test";
    static char* argv[] = {arg0, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return *new QApplication(argc, argv);
}
