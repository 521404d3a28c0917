#pragma once

#include <QString>

#include <functional>

namespace vodash {

struct ChannelTextContext;

// A recording (an oscilloscope recording or a recorder data file, current or old format) as
// CSV: a header row with each channel's name and unit, then a row per sample with its time in
// seconds from the start of the file and each channel in its shown units and decimals. The
// decimal point is always "."; fields that hold a comma or a quote are quoted.
struct CsvExport {
    qint64 first = 0;  // the first sample exported
    qint64 count = -1; // samples exported; -1: to the end of the file
    // Called now and then with the samples written and the samples to write; returning false
    // stops the export (nothing is left under the target name).
    std::function<bool(qint64 done, qint64 total)> progress;
};
struct CsvResult {
    bool ok = false;
    qint64 samples = 0;
    QString error;  // what went wrong, with the file
    QString damage; // written, but the recording is damaged: what was wrong with it
};
// Written through a temporary file that takes the target's name only when all is written, in
// constant memory whatever the size of the recording.
CsvResult OSC_ExportCsv(const QString& oscPath, const QString& csvPath,
                        const ChannelTextContext& ctx, const CsvExport& options = {});

// Where a recording's CSV goes unless asked otherwise: beside it, ".osc" turned into ".csv".
QString OSC_CsvPathFor(const QString& oscPath);

// The CSV value of a channel's sample as the file holds it (operating hours in hundreds).
QString OSC_CsvValue(int channel, qint16 stored);

} // namespace vodash
