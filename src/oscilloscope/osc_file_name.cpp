/*
 * Builds a recording's file name from a vehicle number and a time, cleaning the number first so
 * that the name holds no path separator and QDir::filePath() keeps it inside the folder.
 */
#include "oscilloscope/osc_file_name.h"

#include <QDir>

namespace vodash {

namespace {

constexpr qsizetype kMaxVehicleName = 64;

bool dropped(QChar c) {
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
           c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
           c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') ||
           c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('|');
}

} // namespace

QString oscSafeVehicleName(const QString& carNumber) {
    QString name;
    name.reserve(carNumber.size());
    for (const QChar c : carNumber) {
        if (dropped(c))
            continue;
        // One dot at a time: ".." never forms, not even from the pieces around a dropped character.
        if (c == QLatin1Char('.') && name.endsWith(QLatin1Char('.')))
            continue;
        name += c;
    }
    auto edge = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (!name.isEmpty() && edge(name.front()))
        name.remove(0, 1);
    // Cut between the two trims, because the cut itself can leave a space or dot at the end.
    name.truncate(kMaxVehicleName);
    while (!name.isEmpty() && edge(name.back()))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Noname") : name;
}

QString OSC_FileName(const QString& oscFolder, const QString& carNumber, const QDateTime& now) {
    // The underscores in the time stand in for colons, which dropped() also keeps out of the
    // vehicle's part.
    const QString file = oscSafeVehicleName(carNumber) + QLatin1Char(' ') +
                         now.toString(QStringLiteral("yyyy.MM.dd")) + QLatin1Char(' ') +
                         now.toString(QStringLiteral("hh_mm_ss")) + QStringLiteral(".osc");
    return QDir(oscFolder).filePath(file);
}

} // namespace vodash
