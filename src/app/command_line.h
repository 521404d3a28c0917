#pragma once

#include <QString>
#include <QStringList>

namespace vodash {

// What the program was asked on its command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    QString port;        // --port: the port for this run only
    QString exportCsv;   // --export-csv: a recording to write as CSV (no window)
    QString out;         // --out: where the CSV goes (default: beside the recording)
    QStringList summary; // --summary: recordings to summarise as JSON lines (no window)
    QString report;      // --report: the vehicle whose month is reported (no window)
    QString month;       // --month: that month, "yyyy.MM"
    QString error;       // a usage error, said in one line
    QString helpText;
    QString versionText;
};
CommandLine parseCommandLine(const QStringList& arguments);

// Why no window can be shown, in one line, or empty when a display (or a Qt platform chosen
// with QT_QPA_PLATFORM) is there. `environment` reads a variable.
QString missingDisplay(QString (*environment)(const char*));

} // namespace vodash
