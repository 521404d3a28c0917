#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace vodash {

// A moment of a recording the user (or an alarm) marked to find again: the sample it stands at,
// when it was dropped and a short note.
struct OscMarker {
    qint64 sample = 0;
    QDateTime time;
    QString note;
};

// The markers of a recording live in a file of their own beside it: the recording's name with
// ".mrk" for its extension, an INI file with one section per marker. A recording without one
// has no markers; the recording itself is never touched.
QString OSC_MarkerPathFor(const QString& recordingPath);

struct MarkerRead {
    std::vector<OscMarker> markers; // in the order of their samples
    // Sections that could not be used (no sample, or one that is not a number), said once.
    QString problem;
};
// What is readable is used; a section that is not is left out and said in `problem`.
MarkerRead OSC_ReadMarkers(const QString& markerPath);

// A note as it is kept: one line of at most kMarkerNoteLength characters, no control characters.
inline constexpr int kMarkerNoteLength = 120;
QString OSC_MarkerNote(const QString& typed);

// Adds one marker at the end of the file, written and flushed at once; what the file held is
// never rewritten, so a damaged file keeps what it had. False with the reason in `why`.
// `number`, when given, receives the marker's number in the file (for a note given later).
bool OSC_AppendMarker(const QString& markerPath, const OscMarker& marker, QString* why = nullptr,
                      int* number = nullptr);
// The note of marker `number`, typed after the marker was dropped: added at the end of the file
// as a section of its own (the marker's section is not rewritten), which the reader applies to
// the marker. The last note given for a marker is its note.
bool OSC_AppendMarkerNote(const QString& markerPath, int number, const QString& note,
                          QString* why = nullptr);

// The markers of a recording just kept, written whole (the file takes its name only when
// complete). No markers: no file.
bool OSC_WriteMarkers(const QString& markerPath, const std::vector<OscMarker>& markers,
                      QString* why = nullptr);

} // namespace vodash
