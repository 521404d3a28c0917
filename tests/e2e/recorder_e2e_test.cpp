// The recorder in the real window against the simulator over a pseudo-terminal: what lands in
// the Log folder after a drive, a restart, another period and another vehicle, read back from
// disk.
#include "live_window.h"
#include "recording/recorder.h"
#include "settings/ini_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>

#include <array>

using namespace vodash;

namespace {

using Sample = std::array<qint16, 24>;

struct RecorderE2E : ::testing::Test, test::LiveWindow {
    std::vector<Sample> live; // every answer's values, in order

    void startSimulator(const QString& car) {
        // A tank that is not full: a gas level taken before the answer set it would read 100.
        ASSERT_TRUE(LiveWindow::startSimulator({"--full-speed", "--car", car, "--tank", "60"}));
    }
    // The program, its recorder on at `frequency` seconds, connected.
    void start(int frequency) {
        makeProgram([frequency](STS_Record& s) {
            s.LOG_Active = true;
            s.LOG_Frequency = frequency;
        });
        // Each answer's values as the boxes show them, once everything that follows the answer
        // has run: the recorder must have taken the same ones.
        QObject::connect(
            link.get(), &LinkLifecycle::generalDecoded, link.get(),
            [this] {
                Sample s{};
                for (int c = 1; c <= 24; ++c) {
                    const qint32 v = program->Device.Channels[c].Value;
                    s[size_t(c - 1)] = qint16(c >= 23 ? v / 100 : v);
                }
                live.push_back(s);
            },
            Qt::QueuedConnection);
        ASSERT_TRUE(showConnected());
    }
    void stop() { closeProgram(); }
    void run(int ms) { test::runFor(ms); }
    QString logFolder() const { return dir.path() + "/V/vodash/Log"; }
    QStringList dataFiles() const {
        QStringList out;
        QDirIterator it(dir.path(), {"*.osc"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }
    std::vector<Sample> samples(const QString& path) const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ((bytes.size() - 48) % 48, 0);
        std::vector<Sample> out;
        for (qsizetype at = 48; at + 48 <= bytes.size(); at += 48) {
            Sample s{};
            for (int c = 0; c < 24; ++c)
                s[size_t(c)] = qFromLittleEndian<qint16>(bytes.constData() + at + 2 * c);
            out.push_back(s);
        }
        return out;
    }
    // Every sample on disk is an answer's values, in the order the answers came.
    void expectTakenFromTheAnswers(const std::vector<Sample>& onDisk) const {
        size_t at = 0;
        for (size_t k = 0; k < onDisk.size(); ++k) {
            while (at < live.size() && live[at] != onDisk[k])
                ++at;
            ASSERT_LT(at, live.size()) << "sample " << k << " is no answer's values";
            ++at;
        }
    }
};

} // namespace

TEST_F(RecorderE2E, ADriveARestartAnotherPeriodAndAnotherVehicleLandInTheLogFolder) {
    startSimulator("KA 1234");
    start(1);
    run(3500);
    QStringList files = dataFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.front().startsWith(logFolder() + "/KA 1234/")) << files.front().toStdString();
    const auto first = samples(files.front());
    EXPECT_GE(first.size(), 3u);
    EXPECT_LE(first.size(), 5u); // one a second
    expectTakenFromTheAnswers(first);
    EXPECT_EQ(first.front()[14], 60) << "the gas level of the first sample";
    IniFile cat;
    ASSERT_TRUE(cat.load(logFolder() + "/vodash v2.11.log"));
    EXPECT_EQ(cat.readString("CFG", "Name_1", ""), "KA 1234");
    IniFile vehicle;
    ASSERT_TRUE(vehicle.load(logFolder() + "/KA 1234.log"));
    EXPECT_EQ(vehicle.readString("ECU", "Version", ""), program->Device.Config.ECU_Version);
    EXPECT_TRUE(QFileInfo::exists(logFolder() + "/vodash v2.11.cfg"));

    // The program closes and starts again at once: the same file goes on.
    stop();
    live.clear();
    start(1);
    run(2500);
    ASSERT_EQ(dataFiles(), files);
    const auto continued = samples(files.front());
    EXPECT_GT(continued.size(), first.size());
    expectTakenFromTheAnswers({continued.begin() + qsizetype(first.size()), continued.end()});

    // Another period: a new file from the next sample on.
    program->settings().edit()->LOG_Frequency = 2;
    run(3500);
    files = dataFiles();
    ASSERT_EQ(files.size(), 2);
    stop();

    // Another vehicle, whose number would lead out of the folder taken as it is.
    stopSimulator();
    startSimulator("../x/y");
    start(1);
    run(2500);
    files = dataFiles();
    ASSERT_EQ(files.size(), 3);
    for (const QString& f : files)
        EXPECT_TRUE(f.startsWith(logFolder() + "/")) << f.toStdString();
    ASSERT_TRUE(cat.load(logFolder() + "/vodash v2.11.log"));
    EXPECT_EQ(cat.readInteger("CFG", "Countner", 0), 2);
    EXPECT_EQ(QDir(logFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
}

namespace {
QStringList g_logged;
void keepLogged(QtMsgType, const QMessageLogContext&, const QString& text) {
    g_logged << text;
}
} // namespace

// A vehicle number with control characters (an escape sequence, a bell) is filed under a clean
// name and shown escaped in the run's summary, never raw.
TEST_F(RecorderE2E, AVehicleNumberWithControlCharactersIsLoggedEscaped) {
    const QString car = QString("A") + QChar(0x1B) + "[2J" + QChar(0x07) + "B";
    startSimulator(car);
    start(1);
    run(1500);
    ASSERT_EQ(program->Device.Config.CAR_Numder, car);
    EXPECT_TRUE(QFileInfo::exists(logFolder() + "/A_2JB.log"))
        << dataFiles().join(' ').toStdString();

    QLoggingCategory::setFilterRules("vodash.summary.info=true");
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLogged);
    window->reportSummary(*link);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    const QString all = g_logged.join('\n');
    EXPECT_TRUE(all.contains("car A\\x1b[2J\\x07B")) << all.toStdString();
    for (const QChar c : all)
        EXPECT_TRUE(c == '\n' || c.isPrint()) << "raw character " << int(c.unicode());
}
