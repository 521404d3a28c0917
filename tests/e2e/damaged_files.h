#pragma once

// Damaged settings, layout and language files, the same for a given number every time: what a
// crash, a full disk, another program, a wrong encoding or a careless hand edit leaves behind.

#include <QByteArray>
#include <QString>

#include <ostream>

namespace damaged {

enum class Kind { Settings, Layout, Language };

struct Sample {
    Kind kind;
    QString variant; // how the file was damaged, e.g. "random-bytes"
    QByteArray bytes;
};

inline constexpr int kVariantCount = 9;

// Sample number n of a kind; the damage is variant n % kVariantCount, its details follow n.
Sample make(Kind kind, int n);
// The undamaged file the damage starts from.
QByteArray wholeFile(Kind kind);
QString kindName(Kind kind);
// The file's extension as the program names it: "ini", "loc" or "lng".
QString extension(Kind kind);

inline void PrintTo(Kind kind, std::ostream* os) {
    *os << kindName(kind).toStdString();
}

} // namespace damaged
