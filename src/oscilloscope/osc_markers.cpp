#include "oscilloscope/osc_markers.h"

#include "core/file_writes.h"
#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace vodash {

namespace {

const QString kSectionPrefix = QStringLiteral("Marker_");
// A note given after its marker was written: a section of its own naming the marker.
const QString kNotePrefix = QStringLiteral("Note_");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

void putMarker(IniFile& ini, int number, const OscMarker& m) {
    const QString section = kSectionPrefix + QString::number(number);
    ini.writeInteger(section, QStringLiteral("Sample"), m.sample);
    ini.writeString(section, QStringLiteral("Time"), m.time.toString(kTimeFormat));
    ini.writeString(section, QStringLiteral("Note"), OSC_MarkerNote(m.note));
}

// The number of the section after the last one numbered with `prefix`.
int nextNumber(const IniFile& ini, const QString& prefix = kSectionPrefix) {
    int last = 0;
    for (const QString& s : ini.sections())
        if (s.startsWith(prefix, Qt::CaseInsensitive))
            last = std::max(last, s.mid(prefix.size()).toInt());
    return last + 1;
}

// The sections of `one` added at the end of the file, flushed at once.
bool appendSections(const QString& markerPath, const IniFile& one, QString* why) {
    QFile file(markerPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (why)
            *why =
                QDir::toNativeSeparators(markerPath) + QStringLiteral(": ") + fileErrorText(file);
        return false;
    }
    QByteArray bytes = one.serialize();
    // A file whose last line was cut keeps that line apart from the new section.
    if (file.size() > 0) {
        QFile last(markerPath);
        if (last.open(QIODevice::ReadOnly) && last.seek(last.size() - 1) && last.read(1) != "\n")
            bytes.prepend('\n');
    }
    QString error;
    if (!writeAllFlushed(file, bytes, &error)) {
        if (why)
            *why = QDir::toNativeSeparators(markerPath) + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

} // namespace

QString OSC_MarkerPathFor(const QString& recordingPath) {
    const QFileInfo info(recordingPath);
    const QString name = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(name + QStringLiteral(".mrk"));
}

QString OSC_MarkerNote(const QString& typed) {
    QString note;
    for (const QChar c : typed)
        note += (c.isPrint() || c == u' ') ? c : QChar(u' ');
    return note.simplified().left(kMarkerNoteLength);
}

MarkerRead OSC_ReadMarkers(const QString& markerPath) {
    MarkerRead r;
    IniFile ini;
    if (!ini.load(markerPath))
        return r;
    int unusable = 0;
    // Notes given later, by the number of their marker; the last one counts.
    QHash<int, QString> laterNotes;
    std::vector<int> numbers; // the number of each marker read, beside r.markers
    for (const QString& section : ini.sections()) {
        if (section.startsWith(kNotePrefix, Qt::CaseInsensitive)) {
            const std::optional<qint32> of =
                IniFile::parseInteger(ini.readString(section, QStringLiteral("Marker"), QString()));
            if (!of || !ini.hasKey(section, QStringLiteral("Note")))
                ++unusable;
            else
                laterNotes.insert(*of, ini.readString(section, QStringLiteral("Note"), QString()));
            continue;
        }
        const std::optional<qint32> sample =
            IniFile::parseInteger(ini.readString(section, QStringLiteral("Sample"), QString()));
        if (!sample || *sample < 0) {
            ++unusable;
            continue;
        }
        OscMarker m;
        m.sample = *sample;
        m.time = QDateTime::fromString(ini.readString(section, QStringLiteral("Time"), QString()),
                                       kTimeFormat);
        m.note = OSC_MarkerNote(ini.readString(section, QStringLiteral("Note"), QString()));
        r.markers.push_back(std::move(m));
        numbers.push_back(section.startsWith(kSectionPrefix, Qt::CaseInsensitive)
                              ? section.mid(kSectionPrefix.size()).toInt()
                              : 0);
    }
    for (size_t k = 0; k < r.markers.size(); ++k)
        if (numbers[k] > 0 && laterNotes.contains(numbers[k]))
            r.markers[k].note = OSC_MarkerNote(laterNotes.value(numbers[k]));
    std::stable_sort(r.markers.begin(), r.markers.end(),
                     [](const OscMarker& a, const OscMarker& b) { return a.sample < b.sample; });
    if (unusable > 0)
        r.problem = QStringLiteral("%1 of the markers in %2 could not be read and are left out")
                        .arg(unusable)
                        .arg(QDir::toNativeSeparators(markerPath));
    return r;
}

bool OSC_AppendMarker(const QString& markerPath, const OscMarker& marker, QString* why,
                      int* number) {
    IniFile existing;
    existing.load(markerPath);
    const int n = nextNumber(existing);
    IniFile one;
    putMarker(one, n, marker);
    if (!appendSections(markerPath, one, why))
        return false;
    if (number)
        *number = n;
    return true;
}

bool OSC_AppendMarkerNote(const QString& markerPath, int number, const QString& note,
                          QString* why) {
    IniFile existing;
    existing.load(markerPath);
    IniFile one;
    const QString section = kNotePrefix + QString::number(nextNumber(existing, kNotePrefix));
    one.writeInteger(section, QStringLiteral("Marker"), number);
    one.writeString(section, QStringLiteral("Note"), OSC_MarkerNote(note));
    return appendSections(markerPath, one, why);
}

bool OSC_WriteMarkers(const QString& markerPath, const std::vector<OscMarker>& markers,
                      QString* why) {
    if (markers.empty())
        return true;
    IniFile ini;
    int number = 1;
    for (const OscMarker& m : markers)
        putMarker(ini, number++, m);
    QString error;
    if (!saveWholeFile(markerPath, ini.serialize(), &error)) {
        if (why)
            *why = QDir::toNativeSeparators(markerPath) + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

} // namespace vodash
