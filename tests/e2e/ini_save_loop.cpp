// Saves one of two large INI files over and over, alternating, until it is killed. The
// end-to-end test kills it at random moments and checks that the file on disk is always one
// of the two, whole.
#include "settings/ini_file.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    vodash::IniFile a, b;
    for (int i = 0; i < 4000; ++i) {
        a.writeString("Data", QStringLiteral("Key_%1").arg(i), QStringLiteral("A%1").arg(i));
        b.writeString("Data", QStringLiteral("Key_%1").arg(i), QStringLiteral("B%1").arg(i));
    }
    for (unsigned n = 0;; ++n)
        if (!(n % 2 ? b : a).save(path))
            return 1;
}
