// Writes VoDash's own editor pictures into a Pictures folder, where the program looks for them.

#include "editing/ui/editor_icons.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_editor_icons <Pictures folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "minimal");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_editor_icons: cannot make %s\n", argv[1]);
        return 1;
    }
    // Dark strokes on a clear ground read on the light and the dark styles' buttons alike.
    const QColor ink(0x30, 0x6c, 0xb0);
    for (const QString& name : vodash::editorIconNames()) {
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!vodash::editorIconImage(name, 64, ink).save(file)) {
            std::fprintf(stderr, "make_editor_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
