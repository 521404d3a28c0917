#include "oscilloscope/osc_csv.h"

#include "core/file_writes.h"
#include "data/channels.h"
#include "oscilloscope/osc_file.h"
#include "oscilloscope/osc_markers.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace vodash {

namespace {

// Bounds the memory of an export: one window of samples and the text of its rows are held at a
// time.
constexpr qint64 kSamplesPerRead = 4096;

QString csvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString OSC_CsvPathFor(const QString& oscPath) {
    // Only ".osc", in any letter case, is replaced: "run.OSC" gives "run.csv", but "run.dat" gives
    // "run.dat.csv".
    const bool osc = oscPath.endsWith(QStringLiteral(".osc"), Qt::CaseInsensitive);
    return (osc ? oscPath.chopped(4) : oscPath) + QStringLiteral(".csv");
}

QString OSC_CsvValue(int channel, qint16 stored) {
    // Undoes the division by 100 that OSC_TakeSample applies to these two channels. Widened first,
    // because the product outgrows 16 bits: a stored 500 becomes 50000.
    const qint64 raw = (channel == 23 || channel == 24) ? qint64(stored) * 100 : stored;
    const int dec = GEN_Decimals(channel);
    if (dec == 0)
        return QString::number(raw);
    // The raw value is a whole number of the last decimal's units: 1234 with two decimals gives
    // "12.34".
    return QString::number(double(raw) / std::pow(10.0, dec), 'f', dec);
}

CsvResult OSC_ExportCsv(const QString& oscPath, const QString& csvPath,
                        const ChannelTextContext& ctx, const CsvExport& options) {
    CsvResult r;
    // A pipe or a device as the recording would block or never end; a target that is the
    // recording itself, or anything but a file (a device, a pipe, a folder), is not written over.
    const QFileInfo source(oscPath);
    // A recording that is not there at all is left to the reader, which says it cannot read it.
    if (source.exists() && !source.isFile()) {
        r.error =
            QStringLiteral("The recording is not a file: ") + QDir::toNativeSeparators(oscPath);
        return r;
    }
    const QFileInfo target(csvPath);
    if (target.exists() || target.isSymLink()) {
        if (!target.isFile()) {
            r.error = QStringLiteral("The CSV file's name is taken by something that is not a "
                                     "file: ") +
                      QDir::toNativeSeparators(csvPath);
            return r;
        }
        if (target.canonicalFilePath() == source.canonicalFilePath()) {
            r.error = QStringLiteral("The CSV file would take the place of the recording: ") +
                      QDir::toNativeSeparators(csvPath);
            return r;
        }
    }
    OscFile file = OscFile::open(oscPath);
    // A file that holds no sample and has something wrong with it is no recording.
    if (!file.readable() || (file.sampleCount() == 0 && !file.problems().empty())) {
        r.error = QStringLiteral("The recording could not be read: ") +
                  (file.problems().empty() ? QDir::toNativeSeparators(oscPath)
                                           : file.problems().front().detail);
        return r;
    }
    const qint64 total = file.sampleCount();
    const qint64 first = std::clamp<qint64>(options.first, 0, total);
    const qint64 count = options.count < 0 ? total - first : std::min(options.count, total - first);
    QSaveFile out(csvPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        r.error = QStringLiteral("The CSV file could not be written: ") +
                  QDir::toNativeSeparators(csvPath) + QStringLiteral(": ") + out.errorString();
        return r;
    }
    const int positions = file.OSC_Channels();
    QStringList header{QStringLiteral("Time [s]")};
    for (int p = 0; p < positions; ++p) {
        const int c = file.channelAt(p);
        const QString unit = GEN_UnitText(c, ctx);
        header << csvField(
            GEN_LongName(c, ctx) +
            (unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + QLatin1Char(']')));
    }
    // The moments marked in the recording stand in a column of their own, when it has any.
    const std::vector<OscMarker> markers = OSC_ReadMarkers(OSC_MarkerPathFor(oscPath)).markers;
    auto nextMarker =
        std::lower_bound(markers.begin(), markers.end(), first,
                         [](const OscMarker& m, qint64 sample) { return m.sample < sample; });
    if (!markers.empty())
        header << QStringLiteral("marker");
    QString why;
    if (!writeAllFlushed(out, header.join(QLatin1Char(',')).toUtf8() + '\n', &why)) {
        r.error = QStringLiteral("The CSV file could not be written: ") +
                  QDir::toNativeSeparators(csvPath) + QStringLiteral(": ") + why;
        out.cancelWriting();
        return r;
    }
    const qint64 period = file.OSC_Period();
    qint64 done = 0;
    while (done < count) {
        const OscWindow w = file.readWindow(first + done, std::min(kSamplesPerRead, count - done));
        if (w.count() == 0 || w.first != first + done)
            break; // the file shrank while it was read: the problem is said below
        QByteArray rows;
        for (qint64 s = 0; s < w.count(); ++s) {
            const qint64 ms = (w.first + s) * period;
            rows += QByteArray::number(ms / 1000) + '.' +
                    QByteArray::number(ms % 1000).rightJustified(3, '0');
            for (int p = 0; p < positions; ++p)
                rows += ',' + OSC_CsvValue(file.channelAt(p), w.at(s, p)).toLatin1();
            if (!markers.empty()) {
                QStringList notes;
                for (; nextMarker != markers.end() && nextMarker->sample == w.first + s;
                     ++nextMarker)
                    notes << (nextMarker->note.isEmpty() ? QStringLiteral("marker")
                                                         : nextMarker->note);
                rows += ',' + csvField(notes.join(QStringLiteral("; "))).toUtf8();
            }
            rows += '\n';
        }
        if (!writeAllFlushed(out, rows, &why)) {
            r.error = QStringLiteral("The CSV file could not be written: ") +
                      QDir::toNativeSeparators(csvPath) + QStringLiteral(": ") + why;
            out.cancelWriting();
            return r;
        }
        done += w.count();
        if (options.progress && !options.progress(done, count)) {
            out.cancelWriting();
            r.error = QStringLiteral("The export was stopped.");
            return r;
        }
    }
    if (done < count) {
        out.cancelWriting();
        r.error = file.problems().empty() ? QStringLiteral("The recording ended early: ") +
                                                QDir::toNativeSeparators(oscPath)
                                          : file.problems().back().detail;
        return r;
    }
    if (!out.commit()) {
        r.error = QStringLiteral("The CSV file could not be written: ") +
                  QDir::toNativeSeparators(csvPath) + QStringLiteral(": ") + out.errorString();
        return r;
    }
    r.ok = true;
    r.samples = done;
    if (!file.problems().empty())
        r.damage = file.problems().front().detail;
    return r;
}

} // namespace vodash
