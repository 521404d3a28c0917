/*
 * Turns the executable's path and the Documents folder into the full set of paths for settings,
 * logs, pictures and other files. Paths_Resolve works on text alone and touches no disk;
 * Paths_Init calls it first and then creates the user data folders. A folder that cannot be made
 * does not stop the rest, and the paths are returned either way.
 */
#include "settings/paths.h"

#include <QDir>

namespace vodash {

Paths Paths_Resolve(const QString& executablePath, const QString& documentsFolder) {
    Paths p;
    const QString exe = QDir::fromNativeSeparators(executablePath);
    const qsizetype slash = exe.lastIndexOf(u'/');
    p.programFolder = slash >= 0 ? exe.left(slash + 1) : QString();
    const QString fileName = exe.mid(slash + 1);
    p.baseName = fileName.section(u'.', 0, 0);

    if (p.programFolder.contains(QStringLiteral("Debug"))) {
        // A development build folder (…/Project/Win64/Debug/): data live beside the project.
        const qsizetype win = p.programFolder.indexOf(QStringLiteral("Win64"));
        // Cuts …/Project/Win64/Debug/ down to …/Project/. With no Win64 in the path the folder
        // becomes empty, which makes the paths below relative to the working folder.
        p.programFolder = win >= 0 ? p.programFolder.left(win) : QString();
        p.userDataFolder = p.programFolder;
    } else {
        // V: the name of the folder that holds the program folder (…/V/program/).
        QString v;
        // Starting at size - 2 skips the trailing slash. For C:/V1/program/ own is 5 and outer is
        // 2, so v is V1; for C:/program/ there is no outer slash and v stays empty, leaving that
        // level out of the data path.
        const qsizetype own = p.programFolder.lastIndexOf(u'/', p.programFolder.size() - 2);
        if (own > 0) {
            const qsizetype outer = p.programFolder.lastIndexOf(u'/', own - 1);
            if (outer >= 0)
                v = p.programFolder.mid(outer + 1, own - outer - 1);
        }
        QString data = QDir::fromNativeSeparators(documentsFolder);
        if (!v.isEmpty())
            data += u'/' + v;
        data += u'/' + p.baseName + u'/';
        p.userDataFolder = data;
    }

    p.settingsFile = p.userDataFolder + p.baseName + QStringLiteral(".ini");
    p.layoutFile = p.userDataFolder + p.baseName + QStringLiteral(".loc");
    p.logFolder = p.userDataFolder + QStringLiteral("Log");
    p.locationFolder = p.userDataFolder + QStringLiteral("Location");
    p.oscilloscopeFolder = p.userDataFolder + QStringLiteral("Oscilloscope");
    p.languageFolder = p.programFolder + QStringLiteral("Language");
    p.stylesFolder = p.programFolder + QStringLiteral("Styles");
    p.picturesFolder = p.programFolder + QStringLiteral("Pictures");
    p.temperatureFile = p.programFolder + p.baseName + QStringLiteral(".dat");
    p.logoPicture = p.programFolder + p.baseName + QStringLiteral(".jpg");
    return p;
}

Paths Paths_Init(const QString& executablePath, const QString& documentsFolder,
                 QStringList* failed) {
    Paths p = Paths_Resolve(executablePath, documentsFolder);
    const QStringList folders{p.userDataFolder, p.locationFolder, p.logFolder,
                              p.oscilloscopeFolder};
    for (const QString& f : folders) {
        if (f.isEmpty())
            continue;
        if (!QDir().mkpath(f) && failed)
            failed->append(f);
    }
    return p;
}

} // namespace vodash
