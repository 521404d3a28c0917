// The program installed into a temporary prefix, as the package lays it out, started through
// its command on the PATH: it finds what lies beside it and writes its users' files under
// Documents/VoDash/vodash.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QProcessEnvironment homeAt(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

} // namespace

TEST(InstallE2E, TheInstalledProgramStartsAndKeepsItsFilesWhereTheFolderRulesSay) {
    QTemporaryDir dir;
    const QString prefix = dir.path() + "/root";
    QProcess install;
    install.start("cmake", {"--install", VODASH_BUILD_DIR, "--prefix", prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    for (const char* f :
         {"opt/VoDash/vodash/vodash", "opt/VoDash/vodash/vodash.jpg",
          "opt/VoDash/vodash/vodash.dat", "opt/VoDash/vodash/libvodash-sound.so",
          "opt/VoDash/vodash/libvodash-report.so", "opt/VoDash/vodash/Styles/Dark.style",
          "opt/VoDash/vodash/Language/Deutsch.lng", "opt/VoDash/vodash/Pictures/Exit.png",
          "usr/share/applications/vodash.desktop",
          "usr/share/icons/hicolor/256x256/apps/vodash.png"})
        EXPECT_TRUE(QFileInfo::exists(prefix + "/" + f)) << f;
    const QString command = prefix + "/usr/bin/vodash";
    ASSERT_TRUE(QFileInfo(command).isSymLink());

    // Through the command, offscreen: started up, then ended as a shutdown would.
    const QString home = dir.path() + "/home";
    QDir().mkpath(home);
    QProcess app;
    app.setProcessEnvironment(homeAt(home));
    app.start(command, {});
    ASSERT_TRUE(app.waitForStarted(5000));
    QByteArray log;
    for (int i = 0; i < 300 && !log.contains("vodash: ready"); ++i) {
        app.waitForReadyRead(100);
        log += app.readAllStandardError();
    }
    ASSERT_TRUE(log.contains("vodash: ready")) << log.toStdString();
    ::kill(pid_t(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(10000));
    EXPECT_EQ(app.exitCode(), 0) << (log + app.readAllStandardError()).toStdString();
    const QString data = home + "/Documents/VoDash/vodash/";
    for (const char* f : {"vodash.ini", "vodash.loc"})
        EXPECT_TRUE(QFileInfo::exists(data + f)) << f;
    for (const char* d : {"Log", "Oscilloscope", "Location"})
        EXPECT_TRUE(QFileInfo(data + d).isDir()) << d;
    // Its language files were found beside it: the settings name the one it was set to.
    QFile ini(data + "vodash.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("Language="));
}
