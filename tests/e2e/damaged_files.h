#pragma once

// Damaged settings, layout, language and style files, the same for a given number every time:
// what a crash, a full disk, another program, a wrong encoding or a careless hand edit leaves
// behind, and values chosen to exhaust memory or time (huge counts and sizes).

#include <QByteArray>
#include <QString>

#include <ostream>

namespace damaged {

enum class Kind { Settings, Layout, Language, Style };
inline constexpr Kind kKinds[] = {Kind::Settings, Kind::Layout, Kind::Language, Kind::Style};

struct Sample {
    Kind kind;
    QString variant; // how the file was damaged, e.g. "random-bytes"
    QByteArray bytes;
};

inline constexpr int kVariantCount = 10;

// Sample number n of a kind; the damage is variant n % kVariantCount, its details follow n.
Sample make(Kind kind, int n);
// The undamaged file the damage starts from.
QByteArray wholeFile(Kind kind);
QString kindName(Kind kind);
// The file's extension as the program names it: "ini", "loc", "lng" or "style".
QString extension(Kind kind);

inline void PrintTo(Kind kind, std::ostream* os) {
    *os << kindName(kind).toStdString();
}

} // namespace damaged
