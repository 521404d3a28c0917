#pragma once

#include <QString>

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

#include <QStringList>

inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

namespace vodash::test {

// The box sections of a layout file (GEN_1 ...), without the room they were made for.
template <typename Ini> QStringList boxSections(const Ini& ini) {
    return ini.sections().filter(QStringLiteral("GEN_"));
}

} // namespace vodash::test
