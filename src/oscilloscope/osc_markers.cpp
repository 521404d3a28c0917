#include "oscilloscope/osc_markers.h"

#include "core/file_writes.h"
#include "settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace vodash {

namespace {

const QString kSectionPrefix = QStringLiteral("Marker_");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

void putMarker(IniFile& ini, int number, const OscMarker& m) {
    const QString section = kSectionPrefix + QString::number(number);
    ini.writeInteger(section, QStringLiteral("Sample"), m.sample);
    ini.writeString(section, QStringLiteral("Time"), m.time.toString(kTimeFormat));
    ini.writeString(section, QStringLiteral("Note"), OSC_MarkerNote(m.note));
}

// The number of the section after the last numbered one.
int nextNumber(const IniFile& ini) {
    int last = 0;
    for (const QString& s : ini.sections())
        if (s.startsWith(kSectionPrefix, Qt::CaseInsensitive))
            last = std::max(last, s.mid(kSectionPrefix.size()).toInt());
    return last + 1;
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
    for (const QString& section : ini.sections()) {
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
    }
    std::stable_sort(r.markers.begin(), r.markers.end(),
                     [](const OscMarker& a, const OscMarker& b) { return a.sample < b.sample; });
    if (unusable > 0)
        r.problem = QStringLiteral("%1 of the markers in %2 could not be read and are left out")
                        .arg(unusable)
                        .arg(QDir::toNativeSeparators(markerPath));
    return r;
}

bool OSC_AppendMarker(const QString& markerPath, const OscMarker& marker, QString* why) {
    IniFile existing;
    existing.load(markerPath);
    IniFile one;
    putMarker(one, nextNumber(existing), marker);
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
