// The built program started on damaged settings, layout, language and style files, one file per
// run,
// and ended with SIGTERM: it starts, ends with status 0, and the user's file is still there,
// intact or kept aside. scripts/damaged-files runs a few hundred such files against the
// sanitized program; this samples a handful against the normal build.

#include "damaged_files.h"
#include "program_output.h"
#include "settings/ini_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct DamagedFile : ::testing::TestWithParam<std::pair<damaged::Kind, int>> {
    QTemporaryDir home;
    QString prog;
    QString data;

    void SetUp() override {
        prog = home.path() + "/opt/Vendor/Prog/";
        data = home.path() + "/Documents/Vendor/vodash/";
        ASSERT_TRUE(QDir().mkpath(prog + "Language"));
        ASSERT_TRUE(QDir().mkpath(prog + "Styles"));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QFile::copy(VODASH_EXE, prog + "vodash"));
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Starts the program, waits until it has started up, ends it with SIGTERM and returns what
    // it wrote to stderr.
    QString run() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "vodash.messages.info=true");
        p.setProcessEnvironment(env);
        p.start(prog + "vodash", {});
        EXPECT_TRUE(p.waitForStarted(10000));
        QByteArray err;
        EXPECT_TRUE(e2e::waitForReady(p, err));
        ::kill(pid_t(p.processId()), SIGTERM);
        EXPECT_TRUE(p.waitForFinished(30000)) << "the program did not end after SIGTERM";
        err += p.readAllStandardError();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
        return QString::fromUtf8(err);
    }
};

} // namespace

TEST_P(DamagedFile, StartsEndsWithStatusZeroAndKeepsTheUsersFile) {
    const auto [kind, n] = GetParam();
    const damaged::Sample s = damaged::make(kind, n);
    SCOPED_TRACE(s.variant.toStdString());
    switch (kind) {
    case damaged::Kind::Settings: {
        write(data + "vodash.ini", s.bytes);
        run();
        // Written back at close with what could be read, the rest at its defaults.
        vodash::IniFile ini;
        ASSERT_TRUE(ini.load(data + "vodash.ini"));
        EXPECT_EQ(ini.readString("SET", "Run_App", ""), "1");
        break;
    }
    case damaged::Kind::Layout: {
        write(data + "vodash.ini", "[SET]\nRun_App=1\nRun_Loc_1=1\n");
        write(data + "vodash.loc", s.bytes);
        const QString log = run();
        const QStringList kept =
            QDir(data).entryList({"vodash.unreadable-*.loc"}, QDir::Files, QDir::Name);
        if (kept.isEmpty()) {
            // It loaded: written back with its boxes.
            EXPECT_TRUE(bytesOf(data + "vodash.loc").startsWith("[GEN_1]"));
        } else {
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(bytesOf(data + kept[0]), s.bytes);
            EXPECT_TRUE(log.contains("kind 5 The layout file could not be read. It has been kept "
                                     "as " +
                                     kept[0]))
                << log.toStdString();
            // The default layout took its place and was written back at close.
            EXPECT_TRUE(bytesOf(data + "vodash.loc").contains("[GEN_29]"));
        }
        break;
    }
    case damaged::Kind::Language: {
        write(data + "vodash.ini", "[SET]\nRun_App=1\nLanguage=Deutsch\n");
        write(prog + "Language/Deutsch.lng", s.bytes);
        run();
        EXPECT_EQ(bytesOf(prog + "Language/Deutsch.lng"), s.bytes); // only ever read
        break;
    }
    case damaged::Kind::Style: {
        write(data + "vodash.ini", "[SET]\nRun_App=1\nStyle=Hostile\n");
        write(prog + "Styles/Hostile.style", s.bytes);
        const QString log = run();
        EXPECT_EQ(bytesOf(prog + "Styles/Hostile.style"), s.bytes); // only ever read
        if (s.variant.startsWith("hostile-")) {
            EXPECT_EQ(log.count("kind 5 The style file could not be read."), 1)
                << log.toStdString();
        }
        break;
    }
    }
}

// Random bytes, huge numbers, thousands of sections, UTF-16, broken structure and values chosen
// to exhaust memory (a box full of large pictures, every number at its largest, 100,000 boxes,
// absurd style sizes, a style of megabytes).
INSTANTIATE_TEST_SUITE_P(
    Samples, DamagedFile,
    ::testing::Values(std::pair{damaged::Kind::Settings, 2}, std::pair{damaged::Kind::Settings, 8},
                      std::pair{damaged::Kind::Layout, 0}, std::pair{damaged::Kind::Layout, 2},
                      std::pair{damaged::Kind::Layout, 6}, std::pair{damaged::Kind::Layout, 9},
                      std::pair{damaged::Kind::Layout, 29}, std::pair{damaged::Kind::Layout, 39},
                      std::pair{damaged::Kind::Language, 3}, std::pair{damaged::Kind::Language, 8},
                      std::pair{damaged::Kind::Style, 9}, std::pair{damaged::Kind::Style, 39}),
    [](const auto& info) {
        return (damaged::kindName(info.param.first) + QString::number(info.param.second) + '_' +
                damaged::make(info.param.first, info.param.second).variant.remove('-'))
            .toStdString();
    });
