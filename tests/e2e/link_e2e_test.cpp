// The built program, offscreen, against the built controller simulator over a pseudo-terminal.
#include "program_output.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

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
    QByteArray appLog;         // the program's stderr so far
    QByteArray simLog;         // the simulator's stderr so far
    bool freshInstall = false; // no settings file: the program's first run

    void SetUp() override { port = home.path() + "/ecu"; }
    void TearDown() override {
        for (QProcess* p : {&app, &sim})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    void startSimulator(const QStringList& extra) {
        simLog.clear();
        sim.start(VODASH_SIM_EXE, QStringList{"--link", port, "--verbose"} + extra);
        ASSERT_TRUE(sim.waitForStarted(5000));
        ASSERT_TRUE(sim.waitForReadyRead(5000)); // it prints its terminal when ready
    }
    // Starts the program and waits until it has started up (an automatic connection has
    // begun by then). Its settings file names the port, unless it is a fresh install.
    void startProgram(const QString& configuredPort, bool autoConnect,
                      const QStringList& arguments = {}) {
        const QString prog = home.path() + "/opt/Vendor/Prog";
        QDir().mkpath(prog);
        ASSERT_TRUE(QFile::copy(VODASH_EXE, prog + "/vodash"));
        const QString data = home.path() + "/Documents/Vendor/vodash";
        QDir().mkpath(data);
        if (freshInstall) {
            QFile::remove(data + "/vodash.ini");
        } else {
            QFile ini(data + "/vodash.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QString("[SET]\nRun_App=1\n[CON]\nType=0\nPort=%1\nAuto=%2\n")
                          .arg(configuredPort)
                          .arg(autoConnect ? 1 : 0)
                          .toUtf8());
            ini.close();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "vodash.messages.info=true\nvodash.summary.info=true");
        env.insert("QT_MESSAGE_PATTERN", "%{time process} %{category}: %{message}");
        app.setProcessEnvironment(env);
        appLog.clear();
        app.start(prog + "/vodash", arguments);
        ASSERT_TRUE(app.waitForStarted(5000));
        ASSERT_TRUE(e2e::waitForReady(app, appLog, [this] { readSimulator(); }));
    }
    void readSimulator() {
        if (sim.state() == QProcess::Running)
            sim.waitForReadyRead(5);
        simLog += sim.readAllStandardError();
    }
    int requestCount() const { return int(simLog.count(" <- ")); }
    // Whether the program has shown a message, e.g. "2 Connection to device successful".
    bool shown(const char* kindAndText) const {
        return appLog.contains(QByteArray("vodash.messages: kind ") + kindAndText);
    }
    // Reads both logs until `done()` holds; fails saying what it waited for if it never does.
    // The time-out only catches a program that is stuck: the events come within seconds.
    ::testing::AssertionResult waitFor(const char* what, const std::function<bool()>& done,
                                       int timeoutMs = 60000) {
        if (e2e::readUntil(app, appLog, done, timeoutMs, [this] { readSimulator(); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "waited " << timeoutMs / 1000 << " s for " << what << "; the program "
               << (app.state() == QProcess::Running ? "still runs" : "has ended") << "; its log:\n"
               << appLog.toStdString() << "\nthe simulator's:\n"
               << simLog.toStdString();
    }
    // Ends the program as a system shutdown would; it must be gone within 3 s, with status 0.
    QString stopProgram() {
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(app.processId()), SIGTERM);
        app.waitForFinished(15000);
        appLog += app.readAllStandardError();
        const QString log = QString::fromUtf8(appLog);
        EXPECT_EQ(app.state(), QProcess::NotRunning) << log.toStdString();
        EXPECT_LT(t.elapsed(), 3000) << log.toStdString();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 0) << log.toStdString();
        return log;
    }
    QString settingsFile() const { return home.path() + "/Documents/Vendor/vodash/vodash.ini"; }
    // "<time> <- bytes" lines of the simulator: what the program sent.
    std::vector<Line> requests() {
        readSimulator();
        std::vector<Line> out;
        const QString log = QString::fromUtf8(simLog);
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
    ASSERT_TRUE(waitFor("the handshake after the silence", [&] {
        const std::vector<Line> sent = requests();
        return std::any_of(sent.begin() + std::min<size_t>(sent.size(), 31), sent.end(),
                           [](const Line& l) { return l.text == "69 21 21 21 cc"; });
    }));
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
    // A busy machine can wake either side late now and then, never early: one resend may come
    // late, the rhythm over all of them may not drift.
    for (size_t k = i + 1; k < i + same; ++k) {
        const double gap = double(sent[k].ms - sent[k - 1].ms);
        EXPECT_GE(gap, 240.0) << "resend " << k - i;
        EXPECT_LE(gap, 420.0) << "resend " << k - i;
    }
    if (same > 1) {
        EXPECT_NEAR(double(sent[i + same - 1].ms - sent[i].ms) / double(same - 1), 300.0, 15.0);
    }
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

TEST_F(LinkE2E, ALineOfNoiseIsAnInterruptionAndTheLinkComesBackAfterIt) {
    // After 30 answers the line carries only noise for 9 s, then the controller answers again.
    startSimulator({"--stop-after", "30", "--silent-for", "9000", "--noisy-silence"});
    startProgram(port, true);
    ASSERT_TRUE(waitFor("the link back after the noise", [&] {
        return appLog.count("kind 2 Connection to device successful") >= 2;
    }));
    const QString log = stopProgram();
    std::vector<Line> shownAfterUp;
    qint64 up = -1;
    for (const Line& m : messages(log)) {
        if (up < 0 && m.text == "2 Connection to device successful")
            up = m.ms;
        else if (up >= 0 && !m.text.startsWith("21 ")) // all but the closing message
            shownAfterUp.push_back(m);
    }
    ASSERT_GE(shownAfterUp.size(), 2u) << log.toStdString();
    // One interruption, then the success: no connecting message over the boxes in between.
    EXPECT_EQ(shownAfterUp.front().text, "23 Connection interrupted") << log.toStdString();
    EXPECT_EQ(shownAfterUp.back().text, "2 Connection to device successful");
    EXPECT_EQ(shownAfterUp.size(), 2u) << log.toStdString();
    // The 31st request met only noise: it was not sent again while the noise kept coming, and
    // the interruption followed within a few seconds rather than never.
    const std::vector<Line> sent = requests();
    ASSERT_GT(sent.size(), 31u);
    EXPECT_EQ(sent[31].text, "69 21 21 21 cc") << "the next request is a new handshake";
}

TEST_F(LinkE2E, AnUnpluggedPortIsUsedAgainWithinThreeSecondsOfItsReturn) {
    // The line goes away after 20 answers (the simulator closes its terminal and ends) and
    // comes back 4 s later under the same path.
    startSimulator({"--disconnect-after", "20"});
    startProgram(port, true);
    ASSERT_TRUE(waitFor("the line gone", [&] {
        return shown("23 Connection interrupted") && sim.state() == QProcess::NotRunning;
    }));
    QElapsedTimer away;
    away.start();
    ASSERT_TRUE(waitFor("4 s away", [&] { return away.elapsed() >= 4000; }));
    startSimulator({});
    ASSERT_TRUE(
        waitFor("general data asked again", [&] { return simLog.contains(" <- 69 26 26 26 db"); }));
    const QString log = stopProgram();
    // The simulator's clock starts with it: the request's time is the time since the return.
    for (const Line& l : requests())
        if (l.text == "69 26 26 26 db") {
            EXPECT_LE(l.ms, 3000) << log.toStdString();
            break;
        }
    bool interrupted = false;
    for (const Line& m : messages(log)) {
        interrupted = interrupted || m.text == "23 Connection interrupted";
        if (interrupted) {
            EXPECT_NE(m.text, "22 Connecting to device") << "a retry covered the boxes";
        }
    }
}

TEST_F(LinkE2E, JunkBeforeEveryAnswerIsPassedOver) {
    startSimulator({"--noise-every", "1"});
    startProgram(port, true);
    ASSERT_TRUE(waitFor("polling through the junk", [&] {
        return shown("2 Connection to device successful") && requestCount() >= 12;
    }));
    const QString log = stopProgram();
    EXPECT_FALSE(log.contains("Connection interrupted")) << log.toStdString();
    // Each request was answered the first time: none was sent again.
    const std::vector<Line> sent = requests();
    for (size_t k = 1; k < 4; ++k)
        EXPECT_NE(sent[k].text, sent[k - 1].text) << log.toStdString();
}

TEST_F(LinkE2E, APortPathTooLongToOpenIsSaidForWhatItIs) {
    port = home.path() + "/" + QString(250 - int(home.path().size()), u'p'); // 251 characters
    startSimulator({});
    startProgram(port, true);
    ASSERT_TRUE(waitFor("the port error", [&] { return shown("5 COM port error"); }));
    const QString log = stopProgram();
    EXPECT_TRUE(log.contains("the path is too long for a serial port (at most 250 characters)"))
        << log.toStdString();
    EXPECT_FALSE(log.contains("in use")) << log.toStdString();
}

TEST_F(LinkE2E, MissingPortFailsAndRetriesAboutEveryTwoPointFourSeconds) {
    startProgram(home.path() + "/no-such-port", true);
    ASSERT_TRUE(waitFor("three failed attempts", [&] {
        return appLog.count("vodash.messages: kind 24 Failed to connect to device") >= 3;
    }));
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
        QStringList simulator;         // empty: no simulator, the port is missing
        std::function<bool()> inState; // what the program shows once it is in that state
    };
    const Case cases[] = {
        {"retrying a missing port", {}, [&] { return shown("24 Failed to connect to device"); }},
        {"connecting to a silent controller",
         {"--stop-after", "1"},
         [&] { return shown("22 ") && requestCount() >= 3; }}, // asking again, unanswered
        {"polling",
         {"--verbose"},
         [&] { return shown("2 Connection to device successful") && requestCount() >= 12; }},
        {"port lost",
         {"--disconnect-after", "6"},
         [&] { return shown("23 Connection interrupted"); }},
        {"a line of noise",
         {"--stop-after", "8", "--noisy-silence"},
         [&] { return shown("23 Connection interrupted"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        simLog.clear();
        if (!c.simulator.isEmpty())
            startSimulator(c.simulator);
        startProgram(c.simulator.isEmpty() ? home.path() + "/no-such-port" : port, true);
        ASSERT_TRUE(waitFor(c.state, c.inState));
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

TEST(CommandLineE2E, HelpVersionAndUsageErrorsNeedNoDisplay) {
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* stdoutHas;
        const char* stderrHas;
    };
    const Case cases[] = {
        {{"--help"}, 0, "--port <path>", ""},
        {{"-h"}, 0, "Show the version", ""},
        {{"--version"}, 0, "vodash 2.11", ""},
        {{"--bogus"}, 2, "", "Unknown option 'bogus'"},
        {{"--port"}, 2, "", "Missing value after '--port'"},
        {{"extra"}, 2, "", "Unexpected argument 'extra'"},
        {{}, 4, "", "no display to show the window on"},
        {{"--export-csv", "/no/such/recording.osc"}, 1, "", "The recording could not be read"},
        {{"--out", "x.csv"}, 2, "", "--out goes with --export-csv"},
        {{"--help"}, 0, "--summary", ""},
        {{"--summary"}, 2, "", "--summary needs at least one recording"},
        {{"--summary", "/no/such/recording.osc"}, 1, "\"error\":", "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(name);
        QTemporaryDir home;
        env.insert("HOME", home.path());
        p.setProcessEnvironment(env);
        p.start(VODASH_EXE, c.arguments);
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.exitCode);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(out.contains(c.stdoutHas)) << out.toStdString();
        EXPECT_TRUE(err.contains(c.stderrHas)) << err.toStdString();
        if (c.exitCode == 4) {
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString(); // one line, no Qt abort
        }
    }
}

TEST_F(LinkE2E, APortGivenOnTheCommandLineIsUsedForThisRunOnly) {
    startSimulator({});
    const QString configured = home.path() + "/no-such-port";
    startProgram(configured, true, {"--port", port});
    ASSERT_TRUE(waitFor("the connection through the port given",
                        [this] { return shown("2 Connection to device successful"); }));
    stopProgram();
    QFile ini(settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    EXPECT_TRUE(text.contains("Port=" + configured)) << text.toStdString();
}

TEST_F(LinkE2E, AFreshInstallConnectsThroughThePortGivenForThisRunOnly) {
    startSimulator({});
    freshInstall = true;
    startProgram({}, false, {"--port", port});
    ASSERT_TRUE(waitFor("the connection through the port given",
                        [this] { return shown("2 Connection to device successful"); }));
    stopProgram();
    QFile ini(settingsFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // The first run's own choice is kept: a serial port, no connection at start.
    EXPECT_TRUE(text.contains("Type=0")) << text.toStdString();
    EXPECT_TRUE(text.contains("Auto=0")) << text.toStdString();
    EXPECT_FALSE(text.contains(port)) << text.toStdString();
}
