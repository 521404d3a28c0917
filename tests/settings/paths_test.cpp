#include "settings/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vodash::Paths;
using vodash::Paths_Init;
using vodash::Paths_Resolve;

TEST(Paths, UserDataFolderFollowsWhereTheProgramIsInstalled) {
    const QString docs = QStringLiteral("/home/ann/Documents");
    struct Case {
        const char* executable;
        const char* programFolder;
        const char* baseName;
        QString userData;
    };
    const std::vector<Case> cases{
        // The vendor folder above the program folder names the data folder's parent.
        {"/opt/Vendor/Prog/vodash", "/opt/Vendor/Prog/", "vodash", docs + "/Vendor/vodash/"},
        {"C:/Vendor/Prog/vodash.exe", "C:/Vendor/Prog/", "vodash", docs + "/Vendor/vodash/"},
        // One level below the root there is no vendor folder.
        {"/opt/vodash", "/opt/", "vodash", docs + "/vodash/"},
        {"C:/Prog/vodash.exe", "C:/Prog/", "vodash", docs + "/vodash/"},
        {"/vodash", "/", "vodash", docs + "/vodash/"},
        // The base name ends at the first dot of the file name, not of the folders.
        {"/opt/Ven.dor/Prog/vodash.x.bin", "/opt/Ven.dor/Prog/", "vodash",
         docs + "/Ven.dor/vodash/"},
        // A development build keeps its data beside the project.
        {"/src/Project/Win64/Debug/vodash", "/src/Project/", "vodash", "/src/Project/"},
        {"/src/Project/Win64/Debug/x64/vodash", "/src/Project/", "vodash", "/src/Project/"},
        {"/src/Project/build/Debug/vodash", "", "vodash", ""},
        // "Debug" is matched with its case.
        {"/src/Project/debug/vodash", "/src/Project/debug/", "vodash", docs + "/Project/vodash/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        const Paths p = Paths_Resolve(QString::fromLatin1(c.executable), docs);
        EXPECT_EQ(p.programFolder, QString::fromLatin1(c.programFolder));
        EXPECT_EQ(p.baseName, QString::fromLatin1(c.baseName));
        EXPECT_EQ(p.userDataFolder, c.userData);
        EXPECT_EQ(p.settingsFile, c.userData + "vodash.ini");
    }
}

TEST(Paths, FilesAndFoldersHangOffTheProgramAndDataFolders) {
    const Paths p = Paths_Resolve("/opt/Vendor/Prog/vodash.x.bin", "/home/ann/Documents");
    const QString data = "/home/ann/Documents/Vendor/vodash/";
    EXPECT_EQ(p.settingsFile, data + "vodash.ini");
    EXPECT_EQ(p.layoutFile, data + "vodash.loc");
    EXPECT_EQ(p.logFolder, data + "Log");
    EXPECT_EQ(p.locationFolder, data + "Location");
    EXPECT_EQ(p.oscilloscopeFolder, data + "Oscilloscope");
    EXPECT_EQ(p.languageFolder, "/opt/Vendor/Prog/Language");
    EXPECT_EQ(p.stylesFolder, "/opt/Vendor/Prog/Styles");
    EXPECT_EQ(p.picturesFolder, "/opt/Vendor/Prog/Pictures");
    EXPECT_EQ(p.temperatureFile, "/opt/Vendor/Prog/vodash.dat");
    EXPECT_EQ(p.logoPicture, "/opt/Vendor/Prog/vodash.jpg");

    // A debug build outside a Win64 folder works relative to the working folder.
    const Paths rel = Paths_Resolve("/src/Project/build/Debug/vodash", "/home/ann/Documents");
    EXPECT_EQ(rel.settingsFile, "vodash.ini");
    EXPECT_EQ(rel.locationFolder, "Location");
    EXPECT_EQ(rel.languageFolder, "Language");
    EXPECT_EQ(rel.temperatureFile, "vodash.dat");
}

TEST(Paths, InitCreatesTheDataFolderWithLocationLogAndOscilloscope) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString docs = tmp.filePath("Documents"); // not there yet either
    QStringList failed;
    const Paths p = Paths_Init(tmp.filePath("opt/Vendor/Prog/vodash"), docs, &failed);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(", ").toStdString();
    EXPECT_EQ(p.userDataFolder, docs + "/Vendor/vodash/");
    for (const QString& f : {p.userDataFolder, p.locationFolder, p.logFolder, p.oscilloscopeFolder})
        EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
    EXPECT_FALSE(QFile::exists(p.settingsFile)); // written at close, not here
    EXPECT_FALSE(QFile::exists(p.languageFolder));

    // A second start finds everything in place.
    Paths_Init(tmp.filePath("opt/Vendor/Prog/vodash"), docs, &failed);
    EXPECT_TRUE(failed.isEmpty());
}

TEST(Paths, InitReportsFoldersThatCannotBeMade) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString docs = tmp.filePath("Documents");
    QFile blocker(docs); // a file where the Documents folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QStringList failed;
    const Paths p = Paths_Init(tmp.filePath("opt/Vendor/Prog/vodash"), docs, &failed);
    EXPECT_TRUE(failed.contains(p.userDataFolder));
    EXPECT_TRUE(failed.contains(p.locationFolder));
    EXPECT_EQ(p.settingsFile, docs + "/Vendor/vodash/vodash.ini");
}
