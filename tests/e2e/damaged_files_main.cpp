// Writes damaged settings, layout, language and style files for scripts/damaged-files:
//   damaged_files <folder> <first> <count>
// writes samples first .. first+count-1 of every kind as <n>-<kind>-<variant>.<ext> and prints
// one line "<file> <kind> <variant>" for each.

#include "damaged_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: damaged_files <folder> <first> <count>\n");
        return 2;
    }
    const QDir dir(args[1]);
    QDir().mkpath(dir.path());
    const int first = args[2].toInt();
    const int count = args[3].toInt();
    for (int n = first; n < first + count; ++n)
        for (damaged::Kind kind : damaged::kKinds) {
            const damaged::Sample s = damaged::make(kind, n);
            const QString name =
                QStringLiteral("%1-%2-%3.%4")
                    .arg(n, 4, 10, QChar(u'0'))
                    .arg(damaged::kindName(kind), s.variant, damaged::extension(kind));
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::WriteOnly) || f.write(s.bytes) != s.bytes.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
            std::printf("%s %s %s\n", qPrintable(f.fileName()), qPrintable(damaged::kindName(kind)),
                        qPrintable(s.variant));
        }
    return 0;
}
