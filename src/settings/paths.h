#pragma once

#include <QString>
#include <QStringList>

namespace vodash {

// Where every file and folder of the program lies. Folder paths end with "/" where a file name
// is appended to them directly (program folder, user data folder), and without it otherwise.
struct Paths {
    QString programFolder;  // the executable's folder, with a trailing "/" (empty: working folder)
    QString baseName;       // the executable's file name cut before its first "."
    QString userDataFolder; // with a trailing "/"
    QString settingsFile;
    QString layoutFile;
    QString logFolder;
    QString locationFolder;
    QString oscilloscopeFolder;
    QString languageFolder;
    QString stylesFolder;
    QString picturesFolder;
    QString temperatureFile;
    QString logoPicture;
};

// Computes every path from the executable's full path and the user's Documents folder.
Paths Paths_Resolve(const QString& executablePath, const QString& documentsFolder);

// Resolves the paths and creates the user data folder and its Location, Log and Oscilloscope
// folders when missing. Folders that could not be made are listed in *failed.
Paths Paths_Init(const QString& executablePath, const QString& documentsFolder,
                 QStringList* failed = nullptr);

} // namespace vodash
