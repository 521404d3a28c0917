// The built program, started as a user would start it, in a home folder of its own.

#include "program_output.h"
#include "settings/ini_file.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

using vodash::IniFile;

namespace {

// The program installed as <home>/opt/Vendor/Prog/<name>, so that its data land in
// <home>/Documents/Vendor/<name>/.
struct Installed : ::testing::Test {
    QTemporaryDir home;
    QString exe;
    QString dataFolder;

    void install(const QString& name = "vodash") {
        const QString prog = home.path() + "/opt/Vendor/Prog";
        QDir().mkpath(prog);
        exe = prog + '/' + name;
        ASSERT_TRUE(QFile::copy(VODASH_EXE, exe));
        dataFolder = home.path() + "/Documents/Vendor/" + name + '/';
    }

    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // Starts the program and waits until it has started up; what it said so far is in err.
    void startReady(QProcess& p, QByteArray& err) {
        p.setProcessEnvironment(environment());
        p.start(exe, {});
        ASSERT_TRUE(p.waitForStarted(10000));
        ASSERT_TRUE(e2e::waitForReady(p, err));
    }

    // Starts the program, waits until it has started up, then ends it with SIGTERM as a system
    // shutdown would.
    void runAndTerminate() {
        QProcess p;
        QByteArray err;
        ASSERT_NO_FATAL_FAILURE(startReady(p, err));
        ::kill(pid_t(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(15000)) << "the program did not end after SIGTERM";
        err += p.readAllStandardError();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    }

    QString settingsFile() const { return dataFolder + QDir(exe).dirName() + ".ini"; }
};

QStringList keysInFileOrder(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    QString section;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('['))
            section = line;
        else if (line.contains('='))
            out << section + line.section('=', 0, 0);
    }
    return out;
}

QStringList documentedKeys() {
    QStringList k;
    auto add = [&](const QString& s, const QStringList& keys) {
        for (const QString& key : keys)
            k << '[' + s + ']' + key;
    };
    add("SET", {"Run_App", "Run_Loc_1", "Run_Loc_2", "Style", "Language", "Full_Screen", "RC_Width",
                "Page_Index"});
    add("CON", {"Type", "Port", "Name", "Addr", "Auto", "BGnd"});
    add("GEN", {"Path", "Pos_X", "Pos_Y", "Width", "Height", "Offset", "OffsetD", "Snap", "SnapG",
                "Guide"});
    add("FNT", {"Family", "Size", "Style", "Color"});
    add("COL", {"Msg_Action", "Msg_Complite", "Msg_Warning", "Msg_Error", "RC_Gas", "RC_Petrol",
                "RC_LowLevel", "RC_Led_Off", "Max_CurrData", "OMR_Optimal", "OMR_Over",
                "OMR_CurrOptim", "OMR_CurrOver"});
    add("FCC", {"Consump", "Speed", "RPM", "CostD", "CostG"});
    add("GLS", {"Dim", "BarVolt", "Sensitiv"});
    add("LOG", {"Active", "Frequency"});
    QStringList omr;
    for (int i = 1; i <= 14; ++i)
        omr << QString("Min_%1").arg(i) << QString("Max_%1").arg(i);
    add("OMR", omr);
    QStringList osc{"Grid", "Meter", "Scroll", "Path"};
    for (int i = 0; i <= 24; ++i)
        osc << QString("Color_%1").arg(i);
    for (int i = 0; i <= 11; ++i)
        osc << QString("Color_Scale_%1").arg(i);
    add("OSC", osc);
    return k;
}

} // namespace

TEST_F(Installed, FirstRunMakesTheFoldersAndClosingWritesTheSettingsInOrder) {
    install();
    runAndTerminate();
    for (const char* sub : {"Location", "Log", "Oscilloscope"})
        EXPECT_TRUE(QDir(dataFolder + sub).exists()) << sub;
    EXPECT_EQ(keysInFileOrder(settingsFile()), documentedKeys());
    IniFile ini;
    ASSERT_TRUE(ini.load(settingsFile()));
    EXPECT_EQ(ini.readString("SET", "Run_App", ""), "1");
    EXPECT_EQ(ini.readString("SET", "Language", ""), "English");
    EXPECT_EQ(ini.readString("GEN", "Path", ""), dataFolder + "Location");
    EXPECT_EQ(ini.readString("COL", "Max_CurrData", ""), "#FF6BD2EE");
    // The default layout was written, fitted to the window once and written back in full.
    EXPECT_EQ(ini.readString("SET", "Run_Loc_1", ""), "1");
    IniFile layout;
    ASSERT_TRUE(layout.load(dataFolder + "vodash.loc"));
    EXPECT_EQ(vodash::test::boxSections(layout).size(), 29);
    EXPECT_TRUE(layout.hasKey("GEN_29", "Width_2"));
}

TEST_F(Installed, SecondRunRestoresPlaceSizeAndPage) {
    install();
    runAndTerminate();
    IniFile ini;
    ASSERT_TRUE(ini.load(settingsFile()));
    ini.writeInteger("GEN", "Pos_X", 33);
    ini.writeInteger("GEN", "Pos_Y", 44);
    ini.writeInteger("GEN", "Width", 640);
    ini.writeInteger("GEN", "Height", 480);
    ini.writeInteger("SET", "Page_Index", 3);
    ASSERT_TRUE(ini.save(settingsFile()));
    runAndTerminate();
    IniFile after;
    ASSERT_TRUE(after.load(settingsFile()));
    EXPECT_EQ(after.readInteger("GEN", "Pos_X", -1), 33);
    EXPECT_EQ(after.readInteger("GEN", "Pos_Y", -1), 44);
    EXPECT_EQ(after.readInteger("GEN", "Width", -1), 640);
    EXPECT_EQ(after.readInteger("GEN", "Height", -1), 480);
    EXPECT_EQ(after.readInteger("SET", "Page_Index", -1), 3);
}

TEST_F(Installed, DamagedSettingsFilesStartWithDefaults) {
    const std::vector<QByteArray> damaged{
        QByteArray(),
        QByteArray("[SET]\nRun_App=1\nRC_Width=wide\nPage_Index=99999999999\n[GEN]\nWidth=-5\n"
                   "Height=abc\n[FNT]\nSize=zz\nColor=Nonsense\n[COL]\nMsg_Error=#GG\n"),
        QByteArray("[CON]\nPort=COM7\n"), // every other section missing
        QByteArray("\x00\xff\xfe[\x01\x02=\x03\n[SET\n=\n==\n\xc3\x28", 22),
    };
    install();
    for (const QByteArray& bytes : damaged) {
        QDir().mkpath(dataFolder);
        QFile f(settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        runAndTerminate();
        IniFile ini;
        ASSERT_TRUE(ini.load(settingsFile()));
        EXPECT_EQ(ini.readString("SET", "Run_App", ""), "1");
        EXPECT_GE(ini.readInteger("GEN", "Width", 0), 300);
        EXPECT_GE(ini.readInteger("GEN", "Height", 0), 200);
    }
}

TEST_F(Installed, RenamedProgramUsesItsOwnName) {
    install("truckdash");
    runAndTerminate();
    EXPECT_TRUE(QFile::exists(home.path() + "/Documents/Vendor/truckdash/truckdash.ini"));
}

namespace {
// The file holds all 4000 keys of one of the two versions the writer alternates between.
::testing::AssertionResult wholeVersion(const QString& path) {
    IniFile ini;
    if (!ini.load(path))
        return ::testing::AssertionSuccess(); // not there yet, or between rename steps
    const QStringList keys = ini.keys("Data");
    const QString first = ini.readString("Data", "Key_0", "");
    const QString last = ini.readString("Data", "Key_3999", "");
    if (keys.size() == 4000 &&
        ((first == "A0" && last == "A3999") || (first == "B0" && last == "B3999")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << keys.size() << " keys, first " << first.toStdString()
                                         << ", last " << last.toStdString();
}
} // namespace

TEST(WholeFileSave, ReadersAndKillsNeverSeeAPartialFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/settings.ini";
    for (int round = 0; round < 8; ++round) {
        QProcess writer;
        writer.start(INI_SAVE_LOOP_EXE, {path});
        ASSERT_TRUE(writer.waitForStarted(5000));
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(path) && waited.elapsed() < 5000)
            QThread::msleep(1);
        // Read while it writes: a file rewritten in place shows up truncated here.
        const int reads = 20 + QRandomGenerator::global()->bounded(40);
        for (int i = 0; i < reads; ++i)
            ASSERT_TRUE(wholeVersion(path)) << "round " << round << ", read " << i;
        writer.kill();
        writer.waitForFinished(5000);
        ASSERT_TRUE(wholeVersion(path)) << "after the kill in round " << round;
    }
}

TEST_F(Installed, ASecondStartOnTheSameFolderSaysSoAndChangesNothing) {
    install();
    runAndTerminate(); // a first run leaves its files
    QFile ini(settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    ini.close();
    const QDateTime written = QFileInfo(settingsFile()).lastModified();

    QProcess first, second;
    first.setProcessEnvironment(environment());
    second.setProcessEnvironment(environment());
    first.start(exe, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray firstErr;
    ASSERT_TRUE(e2e::waitForReady(first, firstErr));
    second.start(exe, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    second.closeWriteChannel();
    // The second start ends by itself: its notice goes after a while, or at OK.
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 3);
    const QByteArray said = second.readAllStandardError();
    EXPECT_TRUE(said.contains("already running")) << said.toStdString();
    // The running window is what the user wanted: it comes to the front.
    EXPECT_TRUE(said.contains("its window is brought to the front")) << said.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    QElapsedTimer waited;
    waited.start();
    while (!firstErr.contains("a second start brought") && waited.elapsed() < 5000) {
        first.waitForReadyRead(200);
        firstErr += first.readAllStandardError();
    }
    EXPECT_TRUE(firstErr.contains("a second start brought the window to the front"))
        << firstErr.toStdString();
    QFile again(settingsFile());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), settings);
    EXPECT_EQ(QFileInfo(settingsFile()).lastModified(), written);
    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitCode(), 0);
    // With the first one gone, the next start runs as usual.
    runAndTerminate();
}

// A Documents folder that cannot hold VoDash's folder is no other program running: the start
// says what is wrong and ends with a status of its own.
TEST_F(Installed, AUserDataFolderThatCannotBeMadeIsSaidWithItsOwnStatus) {
    install();
    QFile blocker(home.path() + "/Documents");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder must go
    blocker.close();
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(exe, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray err;
    QElapsedTimer waited;
    waited.start();
    while (!err.contains("cannot keep its files") && waited.elapsed() < 15000) {
        p.waitForReadyRead(200);
        err += p.readAllStandardError();
    }
    EXPECT_TRUE(err.contains("cannot be created")) << err.toStdString();
    EXPECT_FALSE(err.contains("already running")) << err.toStdString();
    // The message stays until it is answered; a termination answers it.
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 5);
    EXPECT_TRUE(QFileInfo(home.path() + "/Documents").isFile());
}

// A settings file that cannot be written never holds up a termination from the system: one
// SIGTERM ends the program, saying what was not saved, with a status of its own.
TEST_F(Installed, ATerminationEndsEvenWhenTheSettingsCannotBeWritten) {
    install();
    runAndTerminate(); // the folders and files of a first run
    QProcess p;
    QByteArray err;
    ASSERT_NO_FATAL_FAILURE(startReady(p, err));
    ASSERT_TRUE(QFile::remove(settingsFile()));
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(15000)) << "one SIGTERM did not end the program";
    err += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 6) << err.toStdString();
    EXPECT_TRUE(err.contains("vodash: not saved: the settings (")) << err.toStdString();
}

namespace {
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The disk fills up while the program runs; then the user's system ends it. The settings and the
// layout file stay as they were, whole, and the failure is said. The disk is a small memory file
// system over the data folder, seen only by the program (a mount namespace of its own).
TEST_F(Installed, AFullDiskAtCloseKeepsTheSettingsAndLayoutWholeAndSaysSo) {
    install();
    runAndTerminate(); // a first run leaves its settings and layout
    const QString layoutFile = dataFolder + "vodash.loc";
    const QByteArray settings = bytesOf(settingsFile());
    const QByteArray layout = bytesOf(layoutFile);
    ASSERT_FALSE(settings.isEmpty());
    ASSERT_FALSE(layout.isEmpty());

    const QStringList unshare =
        ::getuid() == 0 ? QStringList{"--mount"} : QStringList{"--mount", "--map-root-user"};
    {
        QProcess probe;
        probe.start("unshare", unshare + QStringList{"mount", "-t", "tmpfs", "-o", "size=64k",
                                                     "tmpfs", home.path()});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            GTEST_SKIP() << "no mount namespace with a memory file system here";
    }
    const QString stage = home.path() + "/stage";
    ASSERT_TRUE(QDir().mkpath(stage));
    QProcess p;
    QProcessEnvironment env = environment();
    env.insert("QT_LOGGING_RULES", "vodash.messages.info=true");
    p.setProcessEnvironment(env);
    p.start("unshare", unshare + QStringList{"sh", "-c",
                                             "set -e; cp -a \"$0/.\" \"$1/\"; "
                                             "mount -t tmpfs -o size=1m tmpfs \"$0\"; "
                                             "cp -a \"$1/.\" \"$0/\"; exec \"$2\"",
                                             dataFolder, stage, exe});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray err;
    ASSERT_TRUE(e2e::waitForReady(p, err));

    // The data folder as the program sees it, kept open to be read after it has ended.
    const QString seen = QString("/proc/%1/root%2").arg(p.processId()).arg(dataFolder);
    const int folder = ::open(seen.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0) << seen.toStdString();
    const QString after = QString("/proc/self/fd/%1/").arg(folder);
    ASSERT_EQ(bytesOf(after + "vodash.ini"), settings);
    {
        QFile filler(after + "filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    // One termination ends it, having tried the layout too, and it says what was not saved.
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(15000)) << err.toStdString();
    err += p.readAllStandardError();
    EXPECT_EQ(bytesOf(after + "vodash.ini"), settings) << err.toStdString();
    EXPECT_EQ(bytesOf(after + "vodash.loc"), layout) << err.toStdString();
    EXPECT_TRUE(err.contains("kind 5 Cannot save file !")) << err.toStdString();
    EXPECT_TRUE(err.contains("vodash: not saved: the settings (")) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 6);
    const QStringList left = QDir(after).entryList(QDir::Files);
    EXPECT_EQ(left, (QStringList{"filler", "vodash.ini", "vodash.loc"}));
    ::close(folder);
}
