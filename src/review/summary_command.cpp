#include "review/summary_command.h"

#include "review/recording_vehicle.h"
#include "review/summary_json.h"

namespace vodash {

int runSummaryCommand(const QStringList& files, const STS_Record& sts, const QString& logFolder,
                      std::FILE* out, std::FILE* err) {
    int failed = 0;
    for (const QString& file : files) {
        SummaryOptions options = summaryOptionsFrom(sts);
        options.basis = consumptionBasisFor(file, logFolder);
        const Summary s = summarizeRecording(file, options);
        const QByteArray line = summaryJsonLine(s) + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), out);
        // Line by line, so that a script reading the pipe sees each file as it is done.
        std::fflush(out);
        if (s.failed()) {
            ++failed;
            std::fprintf(err, "vodash: %s\n", qPrintable(s.error));
        }
    }
    if (failed > 0)
        std::fprintf(err, "vodash: %d of %lld recordings could not be read\n", failed,
                     static_cast<long long>(files.size()));
    return failed > 0 ? 1 : 0;
}

} // namespace vodash
