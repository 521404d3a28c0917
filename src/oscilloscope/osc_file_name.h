#pragma once

#include <QDateTime>
#include <QString>

namespace vodash {

// The vehicle number as the start of a file name: path separators, characters a file name
// cannot hold, control characters and runs of dots go, spaces and dots at either end go, and
// the rest is kept to a sensible length; "Noname" when nothing is left.
QString oscSafeVehicleName(const QString& carNumber);

// The file of a recording started at `now`: the Oscilloscope folder, then the vehicle number,
// the date "yyyy.MM.dd" and the time "hh_mm_ss", separated by spaces, with ".osc". The name
// never leaves the folder.
QString OSC_FileName(const QString& oscFolder, const QString& carNumber, const QDateTime& now);

} // namespace vodash
