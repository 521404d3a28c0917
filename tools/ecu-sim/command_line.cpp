#include "command_line.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <functional>
#include <vector>

namespace vodash::sim {

namespace {
// One row of the number table. The name is without dashes, and apply gets a value already checked
// to be at least 0 and, except for the seed, to fit an int.
struct NumberOption {
    QString name;
    QString valueName;
    QString description;
    std::function<void(SimOptions&, qint64)> apply;
};

// Rows are applied in this order, not in that of the command line, so of two bad values the one
// whose row comes first is reported. The casts to int rely on the range check in parseCommandLine.
// Defaults named in the descriptions are only text: an option not given leaves the SimOptions
// value alone, so the two must be kept in step.
std::vector<NumberOption> numberOptions() {
    return {
        {"seed", "N", "Seed of the engine and the line noise (default 1).",
         [](SimOptions& o, qint64 v) { o.seed = quint64(v); }},
        {"delay", "MS", "Answer each request after MS milliseconds (default 0).",
         [](SimOptions& o, qint64 v) { o.answerDelayMs = int(v); }},
        {"level", "N", "Software level in identity byte 2 (default 12; the program accepts 10-18).",
         [](SimOptions& o, qint64 v) { o.softwareLevel = int(v); }},
        {"gas-minutes", "N", "Operating time on gas at start, minutes.",
         [](SimOptions& o, qint64 v) { o.gasMinutes = int(v); }},
        {"diesel-minutes", "N", "Operating time on diesel at start, minutes.",
         [](SimOptions& o, qint64 v) { o.dieselMinutes = int(v); }},
        {"ident-length", "N", "Identity data length announced (default 42, at least 39).",
         [](SimOptions& o, qint64 v) { o.identLength = int(v); }},
        {"general-length", "N", "General data length announced (default 70, at least 66).",
         [](SimOptions& o, qint64 v) { o.generalLength = int(v); }},
        {"config-length", "N", "Configuration data length announced (default 140, at least 139).",
         [](SimOptions& o, qint64 v) { o.configLength = int(v); }},
        {"level-sensor-type", "N",
         "Gas level sensor type at start (default 2; 5 = software sensor).",
         [](SimOptions& o, qint64 v) { o.levelSensorType = int(v); }},
        {"tank", "PERCENT", "Gas tank level at start (default: 55 to 95 by the seed).",
         [](SimOptions& o, qint64 v) { o.tankPercent = int(v); }},
        {"step", "MS", "Engine time per general-data answer, ms (default 250).",
         [](SimOptions& o, qint64 v) { o.stepMs = int(v); }},
        {"fuel-use-scale", "N", "Use gas N times faster (tank and injector counter).",
         [](SimOptions& o, qint64 v) { o.fuelUseScale = int(v); }},
        {"stop-after", "N", "Fall silent after every N answers.",
         [](SimOptions& o, qint64 v) { o.stopAfterAnswers = int(v); }},
        {"silent-for", "MS", "Answer again MS milliseconds after falling silent (default: never).",
         [](SimOptions& o, qint64 v) { o.silentMs = int(v); }},
        {"bad-checksum-every", "N", "Every N-th answer carries a wrong checksum.",
         [](SimOptions& o, qint64 v) { o.badChecksumEvery = int(v); }},
        {"noise-every", "N", "Every N-th answer is preceded by random bytes.",
         [](SimOptions& o, qint64 v) { o.noiseEvery = int(v); }},
        {"disconnect-after", "N", "Close the pseudo-terminal and end after N answers.",
         [](SimOptions& o, qint64 v) { o.disconnectAfterAnswers = int(v); }},
    };
}
} // namespace

std::optional<ChannelSetting> parseChannelSetting(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^(\\d+)=(\\d+)(?:@(\\d+)(?:-(\\d+))?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = true;
    auto number = [&](int i, int otherwise) {
        if (m.captured(i).isEmpty())
            return otherwise;
        bool good = false;
        const int v = m.captured(i).toInt(&good);
        ok = ok && good;
        return v;
    };
    ChannelSetting s;
    s.channel = number(1, 0);
    s.raw = number(2, 0);
    s.fromAnswer = number(3, 1);
    s.toAnswer = number(4, 0);
    if (!ok || !settableChannel(s.channel) || s.fromAnswer < 1 ||
        (s.toAnswer != 0 && s.toAnswer < s.fromAnswer))
        return std::nullopt;
    return s;
}

CommandLine parseCommandLine(const QStringList& args) {
    CommandLine result;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Simulated dual-fuel engine controller on a pseudo-terminal. Prints the terminal's path "
        "on the first line of its output and serves requests until SIGTERM or SIGINT.");
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption link(
        "link", "Also reach the terminal through a symbolic link at PATH.", "PATH");
    const QCommandLineOption name("name", "Controller name (16 characters).", "TEXT");
    const QCommandLineOption car("car", "Vehicle number (8 characters; \"\" = none).", "TEXT");
    const QCommandLineOption version("version", "Firmware version d.dd (default 4.31).", "TEXT");
    const QCommandLineOption date("date", "Firmware date (10 characters).", "TEXT");
    const QCommandLineOption fullSpeed(
        "full-speed", "Bytes cross the terminal at once instead of at 9600 baud, 8N1.");
    const QCommandLineOption verbose("verbose", "Log every request and answer to stderr.");
    const QCommandLineOption noisySilence(
        "noisy-silence", "While silent, send random bytes without end instead of nothing.");
    const QCommandLineOption set(
        "set",
        "Hold a channel at a raw value (as the program decodes it) from one answer to another: "
        "CHANNEL=RAW[@FROM[-TO]], answers counted from 1. Channels 13 (battery, 0.01 V) and 14 "
        "(detonation, 0.01 V). May be given several times.",
        "SETTING");
    parser.addOptions(
        {help, link, name, car, version, date, fullSpeed, verbose, noisySilence, set});
    const std::vector<NumberOption> numbers = numberOptions();
    for (const NumberOption& n : numbers)
        parser.addOption(QCommandLineOption(n.name, n.description, n.valueName));
    result.helpText = parser.helpText();

    if (!parser.parse(args)) {
        result.error = parser.errorText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error = "Unexpected argument: " + parser.positionalArguments().first();
        return result;
    }
    result.help = parser.isSet(help);
    result.verbose = parser.isSet(verbose);
    result.fullSpeed = parser.isSet(fullSpeed);
    result.linkPath = parser.value(link);
    SimOptions& o = result.options;
    o.noisySilence = parser.isSet(noisySilence);
    if (parser.isSet(name))
        o.name = parser.value(name);
    if (parser.isSet(car))
        o.car = parser.value(car);
    if (parser.isSet(version))
        o.version = parser.value(version);
    if (parser.isSet(date))
        o.date = parser.value(date);
    for (const QString& text : parser.values(set)) {
        const std::optional<ChannelSetting> s = parseChannelSetting(text);
        if (!s) {
            result.error = QString("--set needs CHANNEL=RAW[@FROM[-TO]] with channel 13 or 14, "
                                   "not \"%1\"")
                               .arg(text);
            return result;
        }
        o.settings.push_back(*s);
    }
    for (const NumberOption& n : numbers) {
        if (!parser.isSet(n.name))
            continue;
        bool ok = false;
        const qint64 v = parser.value(n.name).toLongLong(&ok);
        if (!ok || v < 0 || (n.name != "seed" && v > 0x7FFFFFFF)) {
            result.error = QString("--%1 needs a whole number of at least 0, not \"%2\"")
                               .arg(n.name, parser.value(n.name));
            return result;
        }
        n.apply(o, v);
    }
    return result;
}

} // namespace vodash::sim
