#pragma once

#include "review/drive_summary.h"

#include <QByteArray>

namespace vodash {

// A summary as one line of JSON (no line break), for scripts and fleet tools: the figures with
// their units in the key names ("duration_s", "distance_km", "fuel_gas_l_m3", "cost_money",
// shares from 0 to 1), null where the file does not give a figure, "untrusted" listing the
// keys not to be trusted and "problems" saying why. A file that could not be read gives only
// "file" and "error". Numbers always with "." as decimal point.
QByteArray summaryJsonLine(const Summary& s);

// The key of a figure in the JSON lines.
const char* summaryFigureKey(Figure f);

} // namespace vodash
