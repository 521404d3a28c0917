#pragma once

#include <QStringList>

#include <cstdio>

namespace vodash {

struct STS_Record;

// `vodash --summary FILE…`: each recording's summary as one JSON line on `out`, in the order
// given, with the optimal ranges of the settings and the consumption unit of the vehicle
// files in `logFolder`. A file that cannot be read gives a line with its error and is named on
// `err`. Returns the exit status: 0 when every file was read, 1 when any could not be.
int runSummaryCommand(const QStringList& files, const STS_Record& sts, const QString& logFolder,
                      std::FILE* out, std::FILE* err);

} // namespace vodash
