// The built program, offscreen, against the built controller simulator over a pseudo-terminal.
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

struct Line {
    qint64 ms;
    QString text;
};

// A home of its own with a settings file that points the program at `port`.
struct LinkE2E : ::testing::Test {
    QTemporaryDir home;
    QProcess sim;
    QProcess app;
    QString port;

    void SetUp() override { port = home.path() + "/ecu"; }
    void TearDown() override {
        for (QProcess* p : {&app, &sim})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    void startSimulator(const QStringList& extra) {
        sim.start(VODASH_SIM_EXE, QStringList{"--link", port, "--verbose"} + extra);
        ASSERT_TRUE(sim.waitForStarted(5000));
        ASSERT_TRUE(sim.waitForReadyRead(5000)); // it prints its terminal when ready
    }
    void startProgram(const QString& configuredPort, bool autoConnect) {
        const QString prog = home.path() + "/opt/Vendor/Prog";
        QDir().mkpath(prog);
        ASSERT_TRUE(QFile::copy(VODASH_EXE, prog + "/vodash"));
        const QString data = home.path() + "/Documents/Vendor/vodash";
        QDir().mkpath(data);
        QFile ini(data + "/vodash.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[SET]\nRun_App=1\n[CON]\nType=0\nPort=%1\nAuto=%2\n")
                      .arg(configuredPort)
                      .arg(autoConnect ? 1 : 0)
                      .toUtf8());
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "vodash.messages.info=true\nvodash.summary.info=true");
        env.insert("QT_MESSAGE_PATTERN", "%{time process} %{category}: %{message}");
        app.setProcessEnvironment(env);
        app.start(prog + "/vodash", {});
        ASSERT_TRUE(app.waitForStarted(5000));
    }
    void runFor(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            app.waitForReadyRead(50);
            sim.waitForReadyRead(10);
        }
    }
    // Ends the program as a system shutdown would; it must be gone within 3 s, with status 0.
    QString stopProgram() {
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(app.processId()), SIGTERM);
        app.waitForFinished(15000);
        const QString log = QString::fromUtf8(app.readAllStandardError());
        EXPECT_EQ(app.state(), QProcess::NotRunning) << log.toStdString();
        EXPECT_LT(t.elapsed(), 3000) << log.toStdString();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << log.toStdString();
        return log;
    }
    QString settingsFile() const { return home.path() + "/Documents/Vendor/vodash/vodash.ini"; }
    // "<time> <- bytes" lines of the simulator: what the program sent.
    std::vector<Line> requests() {
        std::vector<Line> out;
        const QString log = QString::fromUtf8(sim.readAllStandardError());
        for (const QString& l : log.split('\n')) {
            const QStringList f = l.split(' ');
            if (f.size() > 2 && f[1] == "<-")
                out.push_back({f[0].toLongLong(), l.section(' ', 2)});
        }
        return out;
    }
    // Messages the program showed, with the program's time in milliseconds.
    static std::vector<Line> messages(const QString& log) {
        std::vector<Line> out;
        static const QRegularExpression re(R"(^\s*([0-9.]+) vodash\.messages: kind (\d+) (.*)$)");
        for (const QString& l : log.split('\n')) {
            const auto m = re.match(l);
            if (m.hasMatch())
                out.push_back(
                    {qint64(m.captured(1).toDouble() * 1000), m.captured(2) + ' ' + m.captured(3)});
        }
        return out;
    }
};

} // namespace

TEST_F(LinkE2E, HandshakePollingInterruptionAndReconnection) {
    // The controller falls silent after 30 answers and answers again 4.5 s later.
    startSimulator({"--stop-after", "30", "--silent-for", "4500"});
    startProgram(port, true);
    runFor(12000);
    const QString log = stopProgram();
    const std::vector<Line> sent = requests();
    ASSERT_GE(sent.size(), 40u) << log.toStdString();
    // The handshake, in order, with exact bytes.
    EXPECT_EQ(sent[0].text, "69 21 21 21 cc");
    EXPECT_EQ(sent[1].text, "69 22 22 22 cf");
    EXPECT_EQ(sent[2].text, "69 2d 08 08 a6");
    EXPECT_EQ(sent[3].text, "69 27 27 27 de");
    // Answer 30 was the last before the silence: the 31st request is sent 11 times in all,
    // 300 ms apart.
    size_t i = 30;
    size_t same = 1;
    while (i + same < sent.size() && sent[i + same].text == sent[i].text)
        ++same;
    EXPECT_EQ(same, 11u);
    for (size_t k = i + 1; k < i + same; ++k)
        EXPECT_NEAR(double(sent[k].ms - sent[k - 1].ms), 300.0, 60.0) << "resend " << k - i;
    // Then a new handshake about 2.3 s after "Connection interrupted" appeared (300 ms after
    // the last resend).
    ASSERT_GT(sent.size(), i + same);
    EXPECT_EQ(sent[i + same].text, "69 21 21 21 cc");
    EXPECT_NEAR(double(sent[i + same].ms - sent[i + same - 1].ms), 300.0 + 2360.0, 400.0);
    bool interrupted = false;
    for (const Line& m : messages(log))
        interrupted = interrupted || m.text == "23 Connection interrupted";
    EXPECT_TRUE(interrupted) << log.toStdString();
    EXPECT_TRUE(log.contains("Connection to device successful"));
}

TEST_F(LinkE2E, MissingPortFailsAndRetriesAboutEveryTwoPointFourSeconds) {
    startProgram(home.path() + "/no-such-port", true);
    runFor(9000);
    const QString log = stopProgram();
    std::vector<qint64> failures;
    for (const Line& m : messages(log))
        if (m.text == "24 Failed to connect to device")
            failures.push_back(m.ms);
    ASSERT_GE(failures.size(), 3u) << log.toStdString();
    for (size_t k = 1; k < failures.size(); ++k)
        EXPECT_NEAR(double(failures[k] - failures[k - 1]), 2400.0, 300.0);
}

TEST_F(LinkE2E, TerminationEndsTheProgramInEveryLinkState) {
    struct Case {
        const char* state;
        QStringList simulator; // empty: no simulator, the port is missing
        int afterMs;
    };
    const Case cases[] = {
        {"retrying a missing port", {}, 2500},
        {"connecting to a silent controller", {"--stop-after", "1"}, 2500},
        {"polling", {"--verbose"}, 3500},
        {"port lost", {"--disconnect-after", "6"}, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (!c.simulator.isEmpty())
            startSimulator(c.simulator);
        startProgram(c.simulator.isEmpty() ? home.path() + "/no-such-port" : port, true);
        runFor(c.afterMs);
        const QString log = stopProgram();
        QFile ini(settingsFile());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        const QByteArray written = ini.readAll();
        EXPECT_TRUE(written.contains("[CON]")) << written.toStdString();
        EXPECT_TRUE(written.contains("Auto=1"));
        EXPECT_FALSE(log.contains("COM port error")) << log.toStdString();
        sim.kill();
        sim.waitForFinished(3000);
        QFile::remove(home.path() + "/opt/Vendor/Prog/vodash");
    }
}
