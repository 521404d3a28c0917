#pragma once

#include "review/drive_summary.h"

#include <QString>

namespace vodash {

struct STS_Record;

// The recorder's vehicle file that belongs to a recording: beside the vehicle's folder for a
// recorder data file (Log/<vehicle>/<yyyy.MM>/<file>.osc), and in the Log folder under the
// vehicle number at the start of an oscilloscope recording's name. Empty when there is none.
QString vehicleFileFor(const QString& recordingPath, const QString& logFolder);

// Whether the recording's consumption channels are per hour or per 100 km, as the vehicle
// file's controller configuration says (bit value 32 of Cut_Off_Flags); unknown without one.
ConsumptionBasis consumptionBasisFor(const QString& recordingPath, const QString& logFolder);

// The summary options of the user's settings: the optimal ranges of [OMR].
SummaryOptions summaryOptionsFrom(const STS_Record& sts);

} // namespace vodash
