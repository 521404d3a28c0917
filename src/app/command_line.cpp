#include "app/command_line.h"

#include "oscilloscope/osc_csv.h"
#include "shell/version.h"

#include <QCommandLineParser>

namespace vodash {

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("VoDash: the dashboard of a dual-fuel (diesel and gas) engine controller."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Connect through the serial port at <path> for this run; the settings "
                       "keep their own port."),
        QStringLiteral("path"));
    const QCommandLineOption exportCsv(
        QStringLiteral("export-csv"),
        QStringLiteral("Write the recording <file> (.osc) as CSV and exit; no display needed."),
        QStringLiteral("file"));
    const QCommandLineOption out(
        QStringLiteral("out"),
        QStringLiteral("Where --export-csv or --report writes (default: the recording's name "
                       "with .csv; the report as PDF beside the month's folder; .html: HTML)."),
        QStringLiteral("file"));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Write the monthly report (drives, totals, charts) of the recorder's "
                       "vehicle <vehicle> for --month and exit; no display needed."),
        QStringLiteral("vehicle"));
    const QCommandLineOption month(QStringLiteral("month"),
                                   QStringLiteral("The month of --report, as YYYY.MM."),
                                   QStringLiteral("month"));
    const QCommandLineOption summary(
        QStringLiteral("summary"),
        QStringLiteral("Print the summary of each recording (.osc) named on the command line as "
                       "one JSON line and exit; no display needed."));
    parser.addOption(exportCsv);
    parser.addOption(summary);
    parser.addOption(report);
    parser.addOption(month);
    parser.addOption(out);
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(port);
    CommandLine c;
    c.helpText =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("vodash"));
    c.versionText =
        QStringLiteral("vodash %1 (%2)").arg(QLatin1String(kVersion), QLatin1String(kVersionDate));
    if (!parser.parse(arguments)) {
        c.error = parser.errorText();
        return c;
    }
    c.help = parser.isSet(help);
    c.version = parser.isSet(version);
    if (parser.isSet(summary)) {
        c.summary = parser.positionalArguments();
        if (c.summary.isEmpty())
            c.error = QStringLiteral("--summary needs at least one recording.");
        else if (parser.isSet(exportCsv) || parser.isSet(port) || parser.isSet(out) ||
                 parser.isSet(report) || parser.isSet(month))
            c.error = QStringLiteral("--summary goes alone with its recordings.");
        return c;
    }
    if (parser.isSet(report) || parser.isSet(month)) {
        c.report = parser.value(report);
        c.month = parser.value(month);
        c.out = parser.value(out);
        if (!parser.isSet(report))
            c.error = QStringLiteral("--month goes with --report.");
        else if (c.report.isEmpty())
            c.error = QStringLiteral("--report needs the name of a vehicle.");
        else if (!parser.isSet(month) || c.month.isEmpty())
            c.error = QStringLiteral("--report needs --month YYYY.MM.");
        else if (parser.isSet(exportCsv) || parser.isSet(port) ||
                 !parser.positionalArguments().isEmpty())
            c.error = QStringLiteral("--report goes alone with --month and --out.");
        return c;
    }
    if (!parser.positionalArguments().isEmpty()) {
        c.error =
            QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().front());
        return c;
    }
    c.port = parser.value(port);
    c.exportCsv = parser.value(exportCsv);
    c.out = parser.value(out);
    if (parser.isSet(out) && !parser.isSet(exportCsv)) {
        c.error = QStringLiteral("--out goes with --export-csv or --report.");
        return c;
    }
    if (!c.exportCsv.isEmpty() && c.out.isEmpty())
        c.out = OSC_CsvPathFor(c.exportCsv);
    if (parser.isSet(port) && c.port.isEmpty())
        c.error = QStringLiteral("--port needs the path of a serial port.");
    return c;
}

QString missingDisplay(QString (*environment)(const char*)) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // One non-empty variable is enough; one that is set but empty counts as absent.
    if (!environment("QT_QPA_PLATFORM").isEmpty() || !environment("DISPLAY").isEmpty() ||
        !environment("WAYLAND_DISPLAY").isEmpty())
        return {};
    return QStringLiteral("no display to show the window on: DISPLAY and WAYLAND_DISPLAY are not "
                          "set (start it in a desktop session, or set QT_QPA_PLATFORM=offscreen)");
#else
    Q_UNUSED(environment);
    return {};
#endif
}

} // namespace vodash
