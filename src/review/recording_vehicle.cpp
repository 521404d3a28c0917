#include "review/recording_vehicle.h"

#include "recording/log_files.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace vodash {

QString vehicleFileFor(const QString& recordingPath, const QString& logFolder) {
    const QFileInfo info(recordingPath);
    // A recorder data file: the month's folder, in the vehicle's folder, in the Log folder.
    QDir vehicleFolder = info.absoluteDir();
    if (vehicleFolder.cdUp()) {
        const QString vehicle = vehicleFolder.dirName();
        QDir log = vehicleFolder;
        if (!vehicle.isEmpty() && log.cdUp()) {
            const QString file = log.filePath(vehicle + QStringLiteral(".log"));
            if (QFileInfo(file).isFile())
                return file;
        }
    }
    // An oscilloscope recording: "<vehicle> yyyy.MM.dd hh_mm_ss.osc".
    static const QRegularExpression re(
        QStringLiteral(R"(^(.+) \d{4}\.\d{2}\.\d{2} \d{2}_\d{2}_\d{2}\.osc$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(info.fileName());
    if (!m.hasMatch() || logFolder.isEmpty())
        return {};
    const QString file =
        QDir(logFolder).filePath(LOG_VehicleName(m.captured(1)) + QStringLiteral(".log"));
    return QFileInfo(file).isFile() ? file : QString();
}

ConsumptionBasis consumptionBasisFor(const QString& recordingPath, const QString& logFolder) {
    const QString file = vehicleFileFor(recordingPath, logFolder);
    IniFile ini;
    if (file.isEmpty() || !ini.load(file))
        return ConsumptionBasis::Unknown;
    const QString cfg = QStringLiteral("CFG");
    const QString key = QStringLiteral("Cut_Off_Flags");
    if (!ini.hasKey(cfg, key))
        return ConsumptionBasis::Unknown;
    const auto flags = IniFile::parseInteger(ini.readString(cfg, key, QString()));
    if (!flags)
        return ConsumptionBasis::Unknown;
    return (*flags & 32) == 32 ? ConsumptionBasis::Per100Km : ConsumptionBasis::PerHour;
}

SummaryOptions summaryOptionsFrom(const STS_Record& sts) {
    SummaryOptions o;
    o.omrMin = sts.OMR_Min;
    o.omrMax = sts.OMR_Max;
    return o;
}

} // namespace vodash
